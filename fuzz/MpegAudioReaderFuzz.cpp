// GetMpegAudioInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/MpegAudioReader.h"

// The input replaces WorkFolder()/input.bin, and RunReader then reads that file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetMpegAudioInfo, data, size);
  return 0;
}
