#include "readers/AdtsHeader.h"

#include <algorithm>
#include <iterator>

#include "readers/AacConfig.h"

namespace mv {
namespace {

constexpr uint32_t kProgramConfigElement = 5;  // id_syn_ele of a program_config_element

// The channels a program config element at the start of the frame's first raw data block lays out;
// 0 when the block does not start with one or it is cut off.
uint16_t LeadingProgramConfigChannels(ByteView frame, size_t headerBytes) {
  BitCursor bits(frame, headerBytes * 8);
  if (bits.U(3) != kProgramConfigElement) return 0;
  return ProgramConfigChannels(bits);
}

}  // namespace

bool StartsWithAdtsSync(ByteView bytes) { return bytes.Holds(0, 2) && bytes.U8(0) == 0xFF && (bytes.U8(1) & 0xF6) == 0xF0; }

bool ParseAdtsFrame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 7) || !StartsWithAdtsSync(bytes)) return false;  // sync, layer 0
  const uint32_t rateIndex = (bytes.U8(2) >> 2) & 15;
  if (rateIndex >= std::size(kAacSampleRates)) return false;
  const uint32_t length = (bytes.U8(3) & 3u) << 11 | uint32_t{bytes.U8(4)} << 3 | bytes.U8(5) >> 5;
  const bool protectionAbsent = bytes.U8(1) & 1;
  if (length < (protectionAbsent ? 7u : 9u)) return false;
  const uint32_t configuration = (bytes.U8(2) & 1u) << 2 | bytes.U8(3) >> 6;
  frame.length = length;
  frame.sampleRate = kAacSampleRates[rateIndex];
  frame.samples = 1024 * ((bytes.U8(6) & 3u) + 1);
  frame.bitRate = 0;
  // With configuration 0 the layout is in a program config element; the CRC and the raw data block
  // positions come before it when the header is protected.
  const size_t headerBytes = protectionAbsent ? 7 : 7 + 2 * ((bytes.U8(6) & 3u) + 1);
  frame.channels = configuration == 0 ? LeadingProgramConfigChannels(bytes.Sub(0, std::min<size_t>(length, bytes.size())), headerBytes)
                                      : AacConfiguredChannels(configuration);
  frame.formatTag = kAacFormatTag;
  // MPEG version, profile, sampling rate and channel configuration.
  frame.kind = uint32_t(bytes.U8(1) & 0xF8) << 16 | uint32_t(bytes.U8(2) & 0xFD) << 8 | (bytes.U8(3) & 0xC0);
  return true;
}

}  // namespace mv
