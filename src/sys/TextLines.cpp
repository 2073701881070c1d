#include "sys/TextLines.h"

#include "sys/File.h"

namespace mv::sys {

bool ReadTextLines(const WidePath& path, const std::function<void(std::string_view line)>& onLine,
                   std::string* reason) {
  File file;
  if (!file.Open(path, reason)) return false;
  const auto emit = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    onLine(line);
  };
  std::string pending;  // the start of a line whose end is in a later chunk
  char chunk[65536];
  for (size_t got; (got = file.Read(chunk, sizeof chunk)) > 0;) {
    std::string_view rest(chunk, got);
    for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1)) {
      if (pending.empty()) {
        emit(rest.substr(0, nl));
      } else {
        pending.append(rest.substr(0, nl));
        emit(pending);
        pending.clear();
      }
    }
    pending.append(rest);
  }
  if (!pending.empty()) emit(pending);
  return true;
}

}  // namespace mv::sys
