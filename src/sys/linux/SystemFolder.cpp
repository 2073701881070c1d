#include "sys/SystemFolder.h"

#include <sys/stat.h>

#include <cstdlib>

namespace mv::sys {

std::optional<std::string> WindowsSystemFolder() {
  // Wine uses $WINEPREFIX when it is set and ~/.wine only when it is not.
  std::string prefix;
  if (const char* wine = std::getenv("WINEPREFIX"); wine && *wine) {
    prefix = wine;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    prefix = std::string(home) + "/.wine";
  } else {
    return std::nullopt;
  }
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  const std::string folder = prefix + "/drive_c/windows/system32";
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return folder;
}

}  // namespace mv::sys
