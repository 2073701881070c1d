// GetMatroskaInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/MatroskaReader.h"

// RunReader sets up a quiet analysis state, then reads the input from a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetMatroskaInfo, data, size);
  return 0;
}
