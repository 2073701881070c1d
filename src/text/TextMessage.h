#pragma once
// A text for the user as data: a language text and its arguments, or, where no language text says
// it (the media framework's or the system's own words), literal words. Whoever shows it formats it
// in the language of the moment (settings/MessageText.h); the code that says it needs no language.
#include <string>
#include <vector>

#include "text/TextId.h"

namespace mv {

struct TextMessage {
  TextId text = TextId::kHeadersIncomplete;  // a reader's generic reason, until it says more
  std::vector<std::string> args;
  std::string literal;  // used instead of text when not empty

  static TextMessage Of(TextId text, std::vector<std::string> args = {}) {
    TextMessage m;
    m.text = text;
    m.args = std::move(args);
    return m;
  }
  static TextMessage Literal(std::string words) {
    TextMessage m;
    m.literal = std::move(words);
    return m;
  }
};

}  // namespace mv
