/*
 * Decodes the four-byte MPEG audio frame header into sample rate, bit rate, channels, samples per
 * frame and frame length in bytes. It also reads the Xing/Info or VBRI header an encoder puts in
 * the first frame. ReadMpegVbrHeader uses the channel count of an already parsed frame to find
 * where the side information ends.
 */
#include "readers/MpegAudioHeader.h"

#include "readers/MpegTables.h"

namespace mv {
namespace {

constexpr uint32_t kXingFrames = 0x1;
constexpr uint32_t kXingBytes = 0x2;

enum Version : uint32_t { kMpeg25 = 0, kReservedVersion = 1, kMpeg2 = 2, kMpeg1 = 3 };

}  // namespace

bool ParseMpegAudioFrame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 4)) return false;
  const uint32_t h = bytes.Be32(0);
  // The top 11 bits are the frame sync.
  if ((h & 0xFFE00000) != 0xFFE00000) return false;
  const uint32_t version = (h >> 19) & 3;
  // Layer bits 3, 2, 1 map to layers 1, 2, 3; bits 0 map to 4 and are rejected below.
  const uint32_t layer = 4 - ((h >> 17) & 3);  // 4: the reserved layer code 0
  const uint32_t bitrateIndex = (h >> 12) & 15;
  const uint32_t rateIndex = (h >> 10) & 3;
  if (version == kReservedVersion || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return false;
  static constexpr uint32_t kMpeg1Rates[3] = {44100, 48000, 32000};
  // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rate: index 0 gives 44100, 22050 or 11025.
  const uint32_t rate = kMpeg1Rates[rateIndex] >> (version == kMpeg1 ? 0 : version == kMpeg2 ? 1 : 2);
  const uint32_t kbps = MpegAudioKbps(version == kMpeg1 ? 1 : 0, layer, bitrateIndex);
  const uint32_t padding = (h >> 9) & 1;
  if (layer == 1) {
    frame.samples = 384;
    frame.length = (12000 * kbps / rate + padding) * 4;
  } else {
    frame.samples = layer == 3 && version != kMpeg1 ? 576 : 1152;
    // Example: layer III, MPEG-1, 128 kbps at 44100 Hz gives 144 * 128000 / 44100 = 417 bytes,
    // plus padding.
    frame.length = frame.samples / 8 * 1000 * kbps / rate + padding;
  }
  frame.sampleRate = rate;
  frame.bitRate = kbps * 1000;
  frame.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
  frame.formatTag = layer == 3 ? kMpegLayer3FormatTag : kMpegLayer12FormatTag;
  // Keeps only the fields that stay the same from frame to frame, so later frames can be compared
  // with the first.
  frame.kind = h & 0xFFFE0C00;  // sync, version, layer and sampling rate
  return true;
}

MpegVbrHeader ReadMpegVbrHeader(ByteView frameBytes, const AudioFrame& frame) {
  MpegVbrHeader vbr;
  const uint32_t h = frameBytes.Be32(0);
  const bool mpeg1 = ((h >> 19) & 3) == kMpeg1;
  const bool mono = frame.channels == 1;
  // Side information is 17 or 32 bytes for MPEG-1 and 9 or 17 for MPEG-2 and 2.5, for mono or not.
  const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  const size_t xing = 4 + sideInfo;
  if (frameBytes.Equals(xing, "Xing") || frameBytes.Equals(xing, "Info")) {
    const uint32_t flags = frameBytes.Be32(xing + 4);
    size_t at = xing + 8;
    uint32_t frames = 0;
    if (flags & kXingFrames) {
      if (!frameBytes.Holds(at, 4)) return vbr;
      frames = frameBytes.Be32(at);
      at += 4;
    }
    uint32_t bytes = 0;
    // The byte count follows the frame count only when that count is flagged, so its offset
    // depends on the first flag.
    if (flags & kXingBytes) {
      if (!frameBytes.Holds(at, 4)) return vbr;
      bytes = frameBytes.Be32(at);
    }
    vbr = {true, frameBytes.Equals(xing, "Xing"), frames, bytes};
    return vbr;
  }
  constexpr size_t kVbri = 4 + 32;
  // VBRI sits 32 bytes after the header: the stream's bytes are at +10 and its frames at +14, so
  // 18 bytes must be present.
  if (frameBytes.Equals(kVbri, "VBRI") && frameBytes.Holds(kVbri, 18))
    vbr = {true, true, frameBytes.Be32(kVbri + 14), frameBytes.Be32(kVbri + 10)};
  return vbr;
}

}  // namespace mv
