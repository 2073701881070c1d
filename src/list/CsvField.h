#pragma once
// One field of a semicolon-separated export line.
#include <string>
#include <string_view>

namespace mv {

// The text as a field: in double quotes when `quoted` or when it holds a semicolon, a double quote or
// a line break (which would otherwise shift the fields after it), its inner quotes then doubled;
// otherwise as it is.
std::string CsvField(std::string_view text, bool quoted);

}  // namespace mv
