#pragma once
// Paths travel through the program as UTF-16 text. The file system takes bytes; names that are not
// valid UTF-8 keep their bytes as lone surrogates U+DC80..U+DCFF, so every name round-trips.
#include <string>
#include <string_view>

namespace mv::sys {

using WidePath = std::u16string;

// UTF-16 -> file-system bytes (UTF-8; escaped bytes come back as themselves).
std::string ToNative(std::u16string_view wide);
// File-system bytes -> UTF-16 (invalid UTF-8 bytes become U+DC80..U+DCFF).
WidePath FromNative(std::string_view bytes);

}  // namespace mv::sys
