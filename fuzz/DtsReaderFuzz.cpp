// GetDtsInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/FrameSyncReaders.h"

// Aborts when the reader reports no reader, a framework failure, or no reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetDtsInfo, data, size);
  return 0;
}
