#pragma once
// The readers' trace on standard error, one whole line at a time, each after the file's path:
// files analysed on several threads interleave by line, never within one.
#include <mutex>
#include <string>
#include <string_view>

#include "core/ReadTrace.h"

namespace mv {

class StandardErrorTrace : public ReadTraceSink {
 public:
  void Line(std::string_view path8, std::string_view text) override;
  std::string Words(const TextMessage& message) override;

 private:
  std::mutex lock_;
};

}  // namespace mv
