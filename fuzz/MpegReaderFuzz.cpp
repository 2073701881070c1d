// GetMpegInfo on arbitrary bytes, then the bit reader walked over the same file with read and look
// widths taken from the input itself, so every width meets every bit position and the window's end.
#include "FuzzInput.h"
#include "readers/BitReader.h"
#include "readers/MpegReader.h"
#include "sys/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetMpegInfo, data, size);

  mv::sys::File file;
  if (!file.Open(mv::sys::FromNative(mv::fuzz::WorkFolder() + "/input.bin"), nullptr)) return 0;
  mv::MediaSource source(file);
  mv::SourceCursor cursor(source);
  mv::BitReader bits(cursor);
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
