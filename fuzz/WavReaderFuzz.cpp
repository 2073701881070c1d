// GetWavInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/WavReader.h"

// Runs through RunReader, which aborts when a failure carries no reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetWavInfo, data, size);
  return 0;
}
