#pragma once
// The message a second start sends to the running window, and how the window reads it: "Morvelin: "
// followed by the arguments, each in double quotes as a desktop entry passes a path, separated by
// single spaces. The window analyses every path in it.
#include <string>
#include <string_view>
#include <vector>

#include "sys/WidePath.h"

namespace mv {

inline constexpr std::string_view kHandOffPrefix = "Morvelin: ";

// The message for a start with these arguments (without the program name). An argument that names an
// existing file or folder relative to currentFolder is sent as an absolute path, since the running
// window resolves paths against its own folder.
std::string HandOffText(const std::vector<std::string>& args, const std::string& currentFolder);

struct HandOffRequest {
  // The text is a hand-off the window acts on (it starts with the prefix and the window has its
  // language texts).
  bool accepted = false;
  // The paths to analyse, in their order; none when the text carries nothing after the prefix or
  // is not quoted as HandOffText quotes.
  std::vector<sys::WidePath> paths;
};

// Reads a received text: the arguments stand between the first quote after the prefix and the
// text's last character (the closing quote), separated by quote-space-quote. An argument that holds
// that sequence itself is split there: a hand-off reads only what HandOffText writes.
HandOffRequest ReadHandOffText(std::string_view text);

}  // namespace mv
