// GetAsfInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/AsfReader.h"

// RunReader writes the input to a file; a failure without a reason aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetAsfInfo, data, size);
  return 0;
}
