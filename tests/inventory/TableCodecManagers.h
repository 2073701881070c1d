#pragma once
// Codec managers that answer from tables, for the inventory's tests.
#include <map>

#include "sys/CodecManagers.h"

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

}  // namespace mv::test
