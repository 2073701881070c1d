#pragma once
// Line-by-line reading of the program's text files (codec database, ini file, language files).
#include <functional>
#include <string>
#include <string_view>

#include "sys/WidePath.h"

namespace mv::sys {

// Calls onLine for each line of the file, without its "\n" and without a "\r" before it, so files
// written with either line end read the same. A last line without "\n" counts too. Returns false,
// with the system's reason in *reason, when the file cannot be opened.
bool ReadTextLines(const WidePath& path, const std::function<void(std::string_view line)>& onLine,
                   std::string* reason);

}  // namespace mv::sys
