// GetMp4Info on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/Mp4Reader.h"

// The reader may fail, but only with a reason it can format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetMp4Info, data, size);
  return 0;
}
