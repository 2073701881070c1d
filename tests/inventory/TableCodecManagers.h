#pragma once
// Codec managers that answer from tables, for the inventory's tests.
#include <map>

#include "inventory/SystemInfo.h"
#include "support/TestSupport.h"
#include "sys/CodecManagers.h"
#include "sys/MemoryRegistry.h"

namespace mv::test {

class TableCodecManagers final : public sys::CodecManagers {
 public:
  std::vector<sys::VideoCompressor> video;
  std::vector<sys::AudioDriver> audio;
  std::vector<sys::FilterMoniker> filters;
  std::vector<sys::MediaObject> objects;
  std::optional<std::string> systemFolder;
  std::map<std::string, sys::VersionResource> versions;  // by file path
  int mediaObjectCalls = 0;

  std::vector<sys::VideoCompressor> VideoCompressors() override { return video; }
  std::vector<sys::AudioDriver> AudioDrivers() override { return audio; }
  std::vector<sys::FilterMoniker> LegacyFilters() override { return filters; }
  std::vector<sys::MediaObject> MediaObjects() override {
    ++mediaObjectCalls;
    return objects;
  }
  std::optional<std::string> SystemFolder() override { return systemFolder; }
  std::optional<sys::VersionResource> ReadVersionResource(const std::string& path) override {
    const auto found = versions.find(path);
    if (found == versions.end()) return std::nullopt;
    return found->second;
  }
};

// For a test's duration: table managers and an in-memory registry installed, the inventory and the
// process-wide state reset before and after.
class InventoryEnvironment {
 public:
  InventoryEnvironment() {
    ResetGlobalState();
    ResetInventoryForTests();
    sys::SetSystemRegistry(&registry);
    sys::SetCodecManagers(&managers);
  }
  ~InventoryEnvironment() {
    sys::SetCodecManagers(nullptr);
    sys::SetSystemRegistry(nullptr);
    ResetInventoryForTests();
    ResetGlobalState();
  }
  InventoryEnvironment(const InventoryEnvironment&) = delete;
  InventoryEnvironment& operator=(const InventoryEnvironment&) = delete;

  sys::MemoryRegistry registry;
  TableCodecManagers managers;
};

}  // namespace mv::test
