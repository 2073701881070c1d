#pragma once
// 8-bit header texts (AVI INFO, RealMedia content, Ogg comments written by old tools) come in
// whatever code page the muxer's machine used; in practice that is Windows-1252.
#include <string>
#include <string_view>

namespace mv {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// text unchanged when it is valid UTF-8, else text read as Windows-1252 and written as UTF-8.
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, as the Windows conversion does.
std::string Utf8FromCp1252IfInvalid(std::string_view text);

}  // namespace mv
