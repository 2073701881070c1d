// The messages a framework worker sends, on arbitrary input: the program decodes whatever a damaged
// worker may send. What decodes must encode back to exactly the same bytes (nothing of the input was
// skipped or guessed), and nothing may read outside the input.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "sys/linux/FrameworkWorkerProtocol.h"

namespace {

template <class Result>
void RoundTrip(std::string_view frame, std::optional<Result> (*decode)(std::string_view),
               std::string (*encode)(const Result&)) {
  if (const std::optional<Result> result = decode(frame); result && encode(*result) != frame) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mv::sys::worker;
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  RoundTrip(frame, &DecodeRendered, &EncodeRendered);
  RoundTrip(frame, &DecodeDiscovered, &EncodeDiscovered);
  if (const std::optional<std::string> name = DecodeSkipQuestion(frame); name && EncodeSkipQuestion(*name) != frame)
    std::abort();
  if (const std::optional<Request> request = DecodeRequest(frame); request && EncodeRequest(*request) != frame)
    std::abort();
  return 0;
}
