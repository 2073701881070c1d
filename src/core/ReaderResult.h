#pragma once
// What a container reader reports besides the record it fills: whether and why it failed, and
// the messages it has for the user. A reader never shows anything itself; the analysis decides what
// reaches the user and how (a message box in the window, standard error in a batch run).
#include <cstdint>
#include <string>
#include <vector>

#include "text/TextId.h"
#include "text/TextMessage.h"

namespace mv {

// A text for the user (see TextMessage), with how it is shown.
struct ReaderMessage : TextMessage {
  enum class Icon { Information, Warning, Error };

  Icon icon = Icon::Information;
  // Shown also in silent mode (the user must hear of it whatever the setting).
  bool evenWhenSilent = false;

  static ReaderMessage Literal(std::string words) {
    ReaderMessage m;
    m.literal = std::move(words);
    return m;
  }
};

// Why a reader stopped, in one vocabulary for every container: what a trace prints and what tests
// and fuzz targets compare.
enum class ReadFailure {
  kNone,               // read; the record holds what the headers state
  kUnreadable,         // no byte of the file could be read
  kNotThisFormat,      // the head is not this container's after all
  kHeadersIncomplete,  // a header the record needs is missing or cut short
  kTruncated,          // the file ends inside a structure its headers announce
  kUnsupported,        // a stream layout or version this reader does not describe
  kNoReader,           // the container has no reader of its own: the playback test alone speaks
  kFrameworkFailed,    // the media framework, asked to describe the file, could not
};

// The failure's name as a trace prints it ("headers incomplete").
const char* ReadFailureName(ReadFailure failure);

struct ReadResult {
  ReadFailure failure = ReadFailure::kNone;  // a failed read still makes its row from what was read
  ReaderMessage reason;  // why it failed; the generic reason unless the reader says more
  std::vector<ReaderMessage> notes;  // for the user, whatever the outcome

  bool ok() const { return failure == ReadFailure::kNone; }

  static ReadResult Fail(ReadFailure failure, TextId text) {
    ReadResult r;
    r.failure = failure;
    r.reason.text = text;
    return r;
  }
  static ReadResult Fail(ReadFailure failure, std::string literal) {
    ReadResult r;
    r.failure = failure;
    r.reason = ReaderMessage::Literal(std::move(literal));
    return r;
  }
};

}  // namespace mv
