/*
 * Resolves XDG base folders from the environment. A user folder comes from its variable when that
 * is absolute, else from HOME plus a suffix, else it is empty. The data list keeps only absolute
 * entries and otherwise falls back to the standard pair.
 */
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

std::string UserFolder(const char* variable, const char* belowHome) {
  const std::string folder = Env(variable);
  if (IsAbsolute(folder)) return folder;
  const std::string user = Env("HOME");
  return IsAbsolute(user) ? user + belowHome : std::string();
}

}  // namespace

std::string DataHome() { return UserFolder("XDG_DATA_HOME", "/.local/share"); }

std::string ConfigHome() { return UserFolder("XDG_CONFIG_HOME", "/.config"); }

std::vector<std::string> DataDirs() {
  std::vector<std::string> dirs;
  const std::string list = Env("XDG_DATA_DIRS");
  size_t start = 0;
  // The <= takes the entry after the last colon too; "/a::/b" yields /a and /b.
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
