#pragma once
// A reader's trace, for developers: which element or box it read where, and why it stopped. Off
// unless a sink is handed in (`--trace` prints it to standard error); with none, a trace point costs
// one test and formats nothing.
#include <string>
#include <string_view>

#include "text/TextMessage.h"

namespace mv {

class ReadTraceSink {
 public:
  virtual ~ReadTraceSink() = default;
  // One line about the file at path8, from the thread analysing that file; several files may be
  // traced at once.
  virtual void Line(std::string_view path8, std::string_view text) = 0;
  // The words of a message (a reader's reason to stop, a file's reason to be left out) on a line.
  virtual std::string Words(const TextMessage& message) = 0;
};

}  // namespace mv
