// GetMpegInfo on arbitrary bytes, then the bit reader walked over the same file with read and look
// widths taken from the input itself, so every width meets every bit position and the window's end.
#include "FuzzInput.h"
#include "readers/BitReader.h"
#include "readers/Mpeginfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetMpegInfo, 0, data, size);

  mv::BitReader bits;
  if (bits.Open(mv::sys::FromNative(mv::fuzz::WorkFolder() + "/input.bin")) != 0) return 0;
  for (size_t k = 0; !bits.AtEnd(); ++k) {
    const uint8_t step = size ? data[k % size] : 0;
    const int width = 1 + (step >> 1) % 32;
    if (step & 1) {
      bits.PeekBits(1 + (width - 1) % 24);
      bits.GetBit();
    } else {
      bits.GetBits(width);
    }
  }
  return 0;
}
