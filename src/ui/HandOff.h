#pragma once
// The message a second start sends to the running window, and how the window reads it: "Morvelin: "
// followed by the arguments, each in double quotes as a desktop entry passes a path. The window finds
// a path in it only when there was exactly one argument.
#include <optional>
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
  // Set when the text carries more than the prefix: the path to analyse, which becomes lastPath.
  std::optional<sys::WidePath> path;
};

// Reads a received text: the path is what stands between the first quote after the prefix and the
// text's last character (the closing quote).
HandOffRequest ReadHandOffText(std::string_view text);

}  // namespace mv
