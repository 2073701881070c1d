#pragma once
// Codec checks that answer from tables, for a test to hand to the analysis.
#include <cstdint>
#include <map>
#include <string>

#include "sys/CodecChecks.h"

namespace mv::test {

class FakeCodecChecks final : public sys::CodecChecks {
 public:
  FakeCodecChecks() = default;
  FakeCodecChecks(const FakeCodecChecks&) = delete;
  FakeCodecChecks& operator=(const FakeCodecChecks&) = delete;

  bool VideoCodecInstalled(uint32_t fourcc, std::string* driver) override {
    ++videoQueries;
    const auto it = videoDrivers.find(fourcc);
    if (it == videoDrivers.end()) return false;
    if (driver) *driver = it->second;
    return true;
  }
  bool AudioTagInstalled(uint16_t tag, std::string* name) override {
    ++audioQueries;
    const auto it = audioNames.find(tag);
    if (it == audioNames.end()) return false;
    if (name) *name = it->second;
    return true;
  }

  std::map<uint32_t, std::string> videoDrivers;  // installed FourCCs (sys::FourCCFromText) -> driver
  std::map<uint16_t, std::string> audioNames;    // installed format tags -> name
  int videoQueries = 0;
  int audioQueries = 0;
};

}  // namespace mv::test
