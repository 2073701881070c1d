// GetAviInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/AviReader.h"

// RunReader opens the written input with the head and tail windows an analysis gives.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetAviInfo, data, size);
  return 0;
}
