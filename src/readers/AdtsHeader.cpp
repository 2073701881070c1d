#include "readers/AdtsHeader.h"

namespace mv {

bool ParseAdtsFrame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 7) || bytes.U8(0) != 0xFF || (bytes.U8(1) & 0xF6) != 0xF0) return false;  // sync, layer 0
  const uint32_t rateIndex = (bytes.U8(2) >> 2) & 15;
  static constexpr uint32_t kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};
  if (rateIndex >= 13) return false;
  const uint32_t length = (bytes.U8(3) & 3u) << 11 | uint32_t{bytes.U8(4)} << 3 | bytes.U8(5) >> 5;
  const bool protectionAbsent = bytes.U8(1) & 1;
  if (length < (protectionAbsent ? 7u : 9u)) return false;
  const uint32_t configuration = (bytes.U8(2) & 1u) << 2 | bytes.U8(3) >> 6;
  frame.length = length;
  frame.sampleRate = kRates[rateIndex];
  frame.samples = 1024 * ((bytes.U8(6) & 3u) + 1);
  frame.bitRate = 0;
  frame.channels = static_cast<uint16_t>(configuration == 7 ? 8 : configuration);
  frame.formatTag = kAacFormatTag;
  // MPEG version, profile, sampling rate and channel configuration.
  frame.kind = uint32_t(bytes.U8(1) & 0xF8) << 16 | uint32_t(bytes.U8(2) & 0xFD) << 8 | (bytes.U8(3) & 0xC0);
  return true;
}

}  // namespace mv
