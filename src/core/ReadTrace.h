#pragma once
// A reader's trace, for developers: which element or box it read where, and why it stopped. Off
// unless a sink is handed in (`--trace` prints it to standard error); with none, a trace point costs
// one test and formats nothing.
#include <string_view>

namespace mv {

class ReadTraceSink {
 public:
  virtual ~ReadTraceSink() = default;
  // One line about the file at path8, from the thread analysing that file; several files may be
  // traced at once.
  virtual void Line(std::string_view path8, std::string_view text) = 0;
};

}  // namespace mv
