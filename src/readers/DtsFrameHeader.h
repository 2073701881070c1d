#pragma once
// The fixed header of a DTS core frame (ETSI TS 102 114, 5.3.1), as it follows the sync word
// 7F FE 80 01 in the 16-bit big-endian form that DVD and Blu-ray streams carry.
#include <cstdint>
#include <optional>

#include "core/ByteView.h"

namespace mv {

struct DtsFrameHeader {
  uint16_t channels = 0;    // the LFE channel counted
  uint32_t sampleRate = 0;  // Hz
  uint32_t byteRate = 0;    // bytes per second; 0 for the open, variable and lossless rate codes
};

constexpr size_t kDtsHeaderBytes = 7;  // the fields up to the LFE flag, after the sync word

// The header whose fields start at the first byte of afterSync; nullopt when afterSync is shorter
// than kDtsHeaderBytes or states a reserved sample rate.
std::optional<DtsFrameHeader> ParseDtsFrameHeader(ByteView afterSync);

}  // namespace mv
