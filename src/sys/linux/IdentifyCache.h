#pragma once
// The framework's type detections kept in a file between runs (see StampedLines.h), under the stamp
// of the installed plugins (InstalledPluginsStamp): the type finders are the plugins', so an answer
// holds for as long as they stay as they were.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sys/IdentifyMemory.h"
#include "sys/linux/StampedLines.h"

namespace mv::sys {

class IdentifyCache final : public IdentifyMemory {
 public:
  // path empty: nothing is kept between runs.
  IdentifyCache(std::string path, std::string stamp) : file_(std::move(path), std::move(stamp)) {}

  std::optional<DiscoverResult> Find(const std::string& key) override;
  void Keep(const std::string& key, const DiscoverResult& identified) override;

 private:
  void Load();

  StampedLines file_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::map<std::string, DiscoveredStream, std::less<>> kept_;
};

}  // namespace mv::sys
