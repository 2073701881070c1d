#pragma once
// Texts as JSON strings.
#include <string>
#include <string_view>

namespace mv {

// text as a JSON string, quotes included. Valid UTF-8 is kept as it is; a byte that is not part of
// valid UTF-8 (a file name in another encoding) becomes the escape of the lone surrogate U+DC80..U+DCFF
// for it, the same mapping file names get inside the program, so the name's bytes can be recovered.
std::string JsonString(std::string_view text);

}  // namespace mv
