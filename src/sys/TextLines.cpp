#include "sys/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sys/File.h"

namespace mv::sys {
namespace {

constexpr uint64_t kMostChunkBytes = 4 << 20;

}  // namespace

bool ReadTextLines(const WidePath& path, const std::function<void(std::string_view line)>& onLine,
                   std::string* reason) {
  File file;
  if (!file.Open(path, reason)) return false;
  const auto emit = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    onLine(line);
  };
  std::string pending;  // the start of a line whose end is in a later chunk
  // The file as large as it was when opened, in one read where it fits a chunk: on a network share
  // every read waits.
  std::vector<char> chunk(static_cast<size_t>(std::clamp<uint64_t>(file.Size(), 1, kMostChunkBytes)));
  uint64_t left = file.Size();
  for (size_t got; left > 0 && (got = file.Read(chunk.data(), static_cast<size_t>(std::min<uint64_t>(left, chunk.size())))) > 0;) {
    left -= got;
    std::string_view rest(chunk.data(), got);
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
