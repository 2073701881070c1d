#pragma once
// The [Default Applications] group of a mimeapps.list file (the user's choice of the program that
// opens each file type), read and changed one line at a time so the rest of the file stays as it is.
#include <optional>
#include <string>
#include <string_view>

namespace mv::sys {

// The value of the type's line in the group (a list of desktop ids, "a.desktop;"), nullopt when the
// group has no line for the type.
std::optional<std::string> DefaultApplicationLine(std::string_view text, std::string_view type);
// The text with the group's line for type set to "desktopId;" (the group is made when missing).
std::string WithDefaultApplication(std::string_view text, std::string_view type, std::string_view desktopId);
// The text without the group's line for type when that line names exactly desktopId; otherwise
// the text unchanged.
std::string WithoutDefaultApplication(std::string_view text, std::string_view type, std::string_view desktopId);

}  // namespace mv::sys
