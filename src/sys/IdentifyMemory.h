#pragma once
// What the framework's type detection said of files, kept so that a later run need not ask it again
// (which means starting the framework): each answer under a key that names everything the detection
// was given. Safe to call from several threads.
#include <optional>
#include <string>

#include "sys/MediaFramework.h"

namespace mv::sys {

class IdentifyMemory {
 public:
  virtual ~IdentifyMemory() = default;
  // The answer kept under key; nullopt when none is.
  virtual std::optional<DiscoverResult> Find(const std::string& key) = 0;
  // Keeps a recognised type (identified.ok); anything else (a failure, which may be the framework's
  // of the moment) is asked again next time.
  virtual void Keep(const std::string& key, const DiscoverResult& identified) = 0;
};

}  // namespace mv::sys
