/*
 * Gives each ReadFailure the short words a trace prints.
 */
#include "core/ReaderResult.h"

namespace mv {

const char* ReadFailureName(ReadFailure failure) {
  switch (failure) {
    case ReadFailure::kNone: return "read";
    case ReadFailure::kUnreadable: return "unreadable";
    case ReadFailure::kNotThisFormat: return "not this format";
    case ReadFailure::kHeadersIncomplete: return "headers incomplete";
    case ReadFailure::kTruncated: return "truncated";
    case ReadFailure::kUnsupported: return "unsupported";
    case ReadFailure::kNoReader: return "no reader of its own";
    case ReadFailure::kFrameworkFailed: return "the media framework failed";
  }
  // Reached only by a value outside the listed enumerators, since every case above returns.
  return "unknown";
}

}  // namespace mv
