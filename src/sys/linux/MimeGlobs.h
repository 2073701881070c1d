#pragma once
// File types by file name from the shared MIME database's glob lists (mime/globs2).
#include <string>
#include <string_view>
#include <vector>

namespace mv::sys {

// The MIME types whose extension globs ("*.avi") match `extension` (".AVI"), read from the globs2
// file of each folder in mimeDirs (most important first). The glob of highest weight wins, then the
// longest; types that tie all count. A folder's __NOGLOBS__ line drops the globs that less important
// folders give that type. Empty when nothing matches or no list can be read.
std::vector<std::string> MimeTypesOfExtension(std::string_view extension, const std::vector<std::string>& mimeDirs);

}  // namespace mv::sys
