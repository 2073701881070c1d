#include "sys/XdgDirs.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace mv::sys {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The rules ask to ignore relative paths in these variables.
bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace

std::string DataHome() {
  const std::string home = Env("XDG_DATA_HOME");
  if (IsAbsolute(home)) return home;
  const std::string user = Env("HOME");
  return IsAbsolute(user) ? user + "/.local/share" : std::string();
}

std::vector<std::string> DataDirs() {
  std::vector<std::string> dirs;
  const std::string list = Env("XDG_DATA_DIRS");
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(':', start), list.size());
    const std::string_view entry(list.data() + start, end - start);
    if (IsAbsolute(entry)) dirs.emplace_back(entry);
    start = end + 1;
  }
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

}  // namespace mv::sys
