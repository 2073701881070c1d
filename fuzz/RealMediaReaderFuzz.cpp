// GetRealMediaInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/RealMediaReader.h"

// Failing with kNoReader or kFrameworkFailed aborts, since only the analysis or framework may.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetRealMediaInfo, data, size);
  return 0;
}
