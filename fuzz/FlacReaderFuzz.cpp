// GetFlacInfo on arbitrary bytes.
#include "FuzzInput.h"
#include "readers/FlacReader.h"

// Every note and reason the reader returns must format through MessageText.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetFlacInfo, data, size);
  return 0;
}
