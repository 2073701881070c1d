#pragma once
// The extension of a file's own name, for the rules that type or skip files by name.
#include <string>
#include <string_view>

namespace mv {

// The last dot and what follows it in the path's last component, in ASCII lower case; "" when that
// name has no dot or only a leading one (".profile").
std::string LowerCaseExtension(std::string_view path8);

}  // namespace mv
