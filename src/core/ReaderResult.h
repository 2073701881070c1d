#pragma once
// What a container reader reports besides the record it fills: its result code, why it failed, and
// the messages it has for the user. A reader never shows anything itself; the analysis decides what
// reaches the user and how (a message box in the window, standard error in a batch run).
#include <string>
#include <vector>

#include "text/TextId.h"

namespace mv {

// A text for the user: a language text formatted with its arguments, or, where no language text
// says it (the media framework's own words), the literal text.
struct ReaderMessage {
  enum class Icon { Information, Warning, Error };

  TextId text = TextId::kHeadersIncomplete;
  std::vector<std::string> args;
  std::string literal;  // used instead of text when not empty
  Icon icon = Icon::Information;
  // Shown also in silent mode (the user must hear of it whatever the setting).
  bool evenWhenSilent = false;

  static ReaderMessage Literal(std::string words) {
    ReaderMessage m;
    m.literal = std::move(words);
    return m;
  }
};

struct ReadResult {
  int code = 0;  // 0 success; nonzero failure (the row is still made from what was read)
  ReaderMessage reason;  // why it failed; the generic reason unless the reader says more
  std::vector<ReaderMessage> notes;  // for the user, whatever the code

  bool ok() const { return code == 0; }

  static ReadResult Fail(int code, TextId text) {
    ReadResult r;
    r.code = code;
    r.reason.text = text;
    return r;
  }
  static ReadResult Fail(int code, std::string literal) {
    ReadResult r;
    r.code = code;
    r.reason = ReaderMessage::Literal(std::move(literal));
    return r;
  }
};

}  // namespace mv
