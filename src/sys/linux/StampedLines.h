#pragma once
// A file of answers kept between runs, one line each, that count only under the stamp they were kept
// for: its first line is the stamp, and a file with another stamp (or too large to be ours) is
// started afresh by the first line kept under the new one. Lines are appended one at a time, so
// another run appending at once adds its own whole lines. Not thread-safe: the owner locks.
#include <functional>
#include <string>
#include <string_view>

namespace mv::sys {

class StampedLines {
 public:
  // path empty: nothing is read or written.
  StampedLines(std::string path, std::string stamp) : path_(std::move(path)), stamp_(std::move(stamp)) {}

  // Calls onLine for each line kept under this stamp (none when the file has another).
  void Load(const std::function<void(std::string_view line)>& onLine);
  // Appends line (which must hold no line end), writing the stamp first when the file does not start
  // with it.
  void Append(const std::string& line);

 private:
  const std::string path_;
  const std::string stamp_;
  bool stampWritten_ = false;  // the file on disk starts with this stamp
};

// True when text can stand in a tab-separated field of a line.
inline bool FitsField(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

}  // namespace mv::sys
