// GetDvInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/DvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetDvInfo, data, size);
  return 0;
}
