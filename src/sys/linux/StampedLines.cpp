#include "sys/linux/StampedLines.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "sys/TextLines.h"

namespace mv::sys {
namespace {

// A kept file larger than this is not ours (or damaged): it is started afresh.
constexpr std::uintmax_t kMostBytes = 4 << 20;

}  // namespace

void StampedLines::Load(const std::function<void(std::string_view line)>& onLine) {
  std::error_code ec;
  if (path_.empty() || std::filesystem::file_size(path_, ec) > kMostBytes || ec) return;
  // Read in one call (it is read at every start).
  bool first = true;
  ReadTextLines(FromNative(path_), [&](std::string_view line) {
    if (std::exchange(first, false))
      stampWritten_ = line == stamp_;
    else if (stampWritten_)
      onLine(line);
  }, nullptr);
}

void StampedLines::Append(const std::string& line) {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::ofstream out(path_, stampWritten_ ? std::ios::app : std::ios::trunc);
  if (!stampWritten_) out << stamp_ << '\n';
  out << line << '\n';
  stampWritten_ = out.good();
}

}  // namespace mv::sys
