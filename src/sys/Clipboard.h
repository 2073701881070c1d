#pragma once
// The desktop clipboard, as text. Implemented in sys/linux/qt.
#include <string>
#include <string_view>

namespace mv::sys {

// Replaces the clipboard's contents with the UTF-8 text.
void SetClipboardText(std::string_view text);
// The clipboard's text, empty when it holds none.
std::string ClipboardText();

}  // namespace mv::sys
