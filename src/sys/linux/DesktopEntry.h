#pragma once
// The desktop entry file by which the program offers itself for file types: its name, command and
// types, written and read back in the Desktop Entry format.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::sys {

struct DesktopEntry {
  std::string name;                    // the menu text, as shown
  std::string exec;                    // the Exec value, already quoted (see ExecLine)
  std::string icon;                    // the icon's name in the theme, or empty
  std::vector<std::string> mimeTypes;  // in the order they were added
  // "type=desktop id" for each type whose default application was written into the user's
  // mimeapps.list when the entry was offered for it, so that withdrawing the entry can take back
  // exactly those lines (see DesktopAssociations).
  std::vector<std::string> keptDefaults;
};

// The Exec value that runs programPath with one file, then " %f": the path as it stands when it holds
// none of the characters the format reserves (a '%' doubled), else in double quotes with the
// characters reserved inside quotes escaped. Nothing in the path can add arguments or field codes.
// Empty when the path cannot be written in an entry unambiguously (empty, not UTF-8, control
// characters, '%' in a path that needs quotes).
std::string ExecLine(std::string_view programPath);

// The file's text.
std::string FormatDesktopEntry(const DesktopEntry& entry);
// Name, Exec and MimeType of the [Desktop Entry] group; nullopt when the text has no such group or
// is not a desktop entry the program could have written (no Exec or no name).
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text);

// A line or a part of it without the blanks around it (and a carriage return at its end), as the
// readers of these files take it.
std::string_view Trim(std::string_view text);

// True when text can stand in an entry's value: valid UTF-8 without control characters other than
// tab, line feed and carriage return (which the format escapes).
bool IsWritableValue(std::string_view text);

}  // namespace mv::sys
