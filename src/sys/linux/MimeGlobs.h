#pragma once
// File types by file name from the shared MIME database's glob lists (mime/globs2).
#include <string>
#include <string_view>
#include <vector>

namespace mv::sys {

class MimeGlobs {
 public:
  // Reads the globs2 file of each folder in mimeDirs (most important first; missing ones are
  // skipped). A folder's __NOGLOBS__ line drops the globs that less important folders give that type.
  explicit MimeGlobs(const std::vector<std::string>& mimeDirs);

  // The MIME types whose extension globs ("*.avi") match `extension` (".AVI"). The glob of highest
  // weight wins, then the longest; types that tie all count, each once. Empty when nothing matches.
  std::vector<std::string> TypesOfExtension(std::string_view extension) const;

  struct Glob {
    int weight = 0;
    std::string type;
    std::string pattern;
    bool caseSensitive = false;
  };

 private:
  std::vector<Glob> globs_;  // the extension globs that count, most important folder first
};

}  // namespace mv::sys
