// GetOggInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/OggReader.h"

// Messages are swallowed, so the reader's notes are formatted but never shown.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetOggInfo, data, size);
  return 0;
}
