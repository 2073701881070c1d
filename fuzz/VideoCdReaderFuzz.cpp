// GetVideoCdInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/VideoCdReader.h"

// Passed to RunReader with no framework, so the reader alone decides.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetVideoCdInfo, data, size);
  return 0;
}
