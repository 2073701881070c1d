// GetTsInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/TsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetTsInfo, data, size);
  return 0;
}
