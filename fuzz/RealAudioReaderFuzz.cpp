// GetRealAudioInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/RealAudioReader.h"

// The record starts zeroed for each input, and RunReader aborts on a failure without a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetRealAudioInfo, data, size);
  return 0;
}
