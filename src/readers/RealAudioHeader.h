#pragma once
// The RealAudio header (".ra\xFD"), which opens a bare RealAudio file and is the type-specific data
// of an audio stream in a RealMedia file.
#include <cstdint>
#include <string>

#include "core/ByteView.h"

namespace mv {

struct RealAudioFormat {
  uint16_t version = 0;    // 3, 4 or 5
  std::string versionTag;  // ".ra3", ".ra4", ".ra5"
  std::string codecId;     // "lpcJ", "cook", "dnet", "sipr" ...
  uint16_t flavor = 0;
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint32_t bytesPerMinute = 0;  // 0: not stated
  uint32_t dataBytes = 0;       // the audio data the header announces; 0: not stated
  uint64_t dataStart = 0;       // where the audio data starts, from the header's first byte
};

// False when data holds no RealAudio header of a known version, or it is cut before its fields.
bool ReadRealAudioHeader(ByteView data, RealAudioFormat& format);

// "RealAudio 8" for version-5 headers, else the version tag; then ",", codec id, "-", flavor:
// "RealAudio 8,cook-5". Version 3 has no flavor: ".ra3,lpcJ".
std::string RealAudioCodecName(const RealAudioFormat& format);

}  // namespace mv
