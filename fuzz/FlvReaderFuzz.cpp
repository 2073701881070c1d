// GetFlvInfo on arbitrary bytes, then the same bytes read as the body of an onMetaData tag, value
// after value, so the AMF reader meets every input directly and not only behind a valid FLV header.
#include "FuzzInput.h"
#include "readers/AmfReader.h"
#include "readers/FlvReader.h"
#include "sys/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mv::fuzz::RunReader(mv::GetFlvInfo, data, size);

  mv::sys::File file;
  if (!file.Open(mv::sys::FromNative(mv::fuzz::WorkFolder() + "/input.bin"), nullptr)) return 0;
  mv::MediaSource source(file);
  mv::SourceCursor cursor(source);
  mv::AmfSource body(cursor, 0, static_cast<int64_t>(size));
  mv::MovieInfo record{};
  // Each value read takes at least one byte; a status below 0 ends the body.
  for (size_t values = 0; values <= size && mv::ReadAmfValue(body, record, values > 0, 0) >= 0; ++values) {
  }
  return 0;
}
