#include "readers/MpegPlayTime.h"

#include <algorithm>

#include "readers/ZeroBytePair.h"

namespace mv {
namespace {

constexpr double kClock = 90000.0;            // presentation time stamps count 90 kHz ticks
constexpr uint64_t kStampWrap = 1ull << 33;   // and are 33 bits wide

// The offset of the next start code (00 00 01, with its code byte) at or after from; b.size() when
// there is none.
size_t NextStartCode(ByteView b, size_t from) {
  const uint8_t* data = b.data();
  const size_t n = b.size();
  for (size_t at = from; (at = FindZeroBytePair(data, at, n)) + 3 < n; ++at)
    if (data[at + 2] == 0x01) return at;
  return n;
}

// A 33-bit time stamp in its five-byte form; nullopt when its marker bits are not set.
std::optional<uint64_t> TimeStamp(ByteView b, size_t at) {
  if (!b.Holds(at, 5) || (b.U8(at) & 1) == 0 || (b.U8(at + 2) & 1) == 0 || (b.U8(at + 4) & 1) == 0) return std::nullopt;
  return (uint64_t{b.U8(at)} >> 1 & 7) << 30 | uint64_t{b.U8(at + 1)} << 22 | uint64_t{b.U8(at + 2)} >> 1 << 15 |
         uint64_t{b.U8(at + 3)} << 7 | uint64_t{b.U8(at + 4)} >> 1;
}

// The presentation time stamp of the packet whose start code is at at: private stream 1, MPEG audio
// or MPEG video, in the MPEG-2 PES form or the MPEG-1 packet form.
std::optional<uint64_t> PacketTimeStamp(ByteView b, size_t at) {
  const uint8_t streamId = b.U8(at + 3);
  if (streamId != 0xBD && (streamId < 0xC0 || streamId > 0xEF)) return std::nullopt;
  size_t p = at + 6;
  if ((b.U8(p) & 0xC0) == 0x80) {  // MPEG-2: flags, header length, then the PTS when flagged
    return (b.U8(p + 1) & 0x80) != 0 ? TimeStamp(b, p + 3) : std::nullopt;
  }
  for (int stuffing = 0; b.U8(p) == 0xFF && stuffing < 16; ++stuffing) ++p;
  if ((b.U8(p) & 0xC0) == 0x40) p += 2;  // STD buffer fields
  return (b.U8(p) & 0xE0) == 0x20 ? TimeStamp(b, p) : std::nullopt;  // '0010' or '0011'
}

// hours, minutes, seconds and pictures of a group-of-pictures header, in seconds.
std::optional<double> TimeCode(ByteView b, size_t at, double frameRate) {
  if (!b.Holds(at + 4, 4)) return std::nullopt;
  const uint32_t bits = uint32_t{b.U8(at + 4)} << 24 | uint32_t{b.U8(at + 5)} << 16 | uint32_t{b.U8(at + 6)} << 8 |
                        b.U8(at + 7);
  if ((bits >> 19 & 1) == 0) return std::nullopt;  // the marker bit between minutes and seconds
  const uint32_t hours = bits >> 26 & 0x1F, minutes = bits >> 20 & 0x3F, seconds = bits >> 13 & 0x3F;
  const uint32_t pictures = bits >> 7 & 0x3F;
  return hours * 3600.0 + minutes * 60.0 + seconds + (frameRate > 0 ? pictures / frameRate : 0.0);
}

struct Stamps {
  std::optional<uint64_t> first, last;  // presentation time stamps: lowest, highest
  std::optional<double> firstCode, lastCode;
  uint32_t picturesAfterLastCode = 0;
};

Stamps Scan(ByteView b, double frameRate) {
  Stamps s;
  for (size_t at = NextStartCode(b, 0); at < b.size(); at = NextStartCode(b, at + 4)) {
    const uint8_t code = b.U8(at + 3);
    if (code == 0x00) {
      ++s.picturesAfterLastCode;
    } else if (code == 0xB8) {
      if (const auto t = TimeCode(b, at, frameRate)) {
        if (!s.firstCode) s.firstCode = t;
        s.lastCode = t;
        s.picturesAfterLastCode = 0;
      }
    } else if (const auto pts = PacketTimeStamp(b, at)) {
      s.first = std::min(s.first.value_or(*pts), *pts);
      s.last = std::max(s.last.value_or(*pts), *pts);
    }
  }
  return s;
}

}  // namespace

std::optional<double> MpegPlaySeconds(ByteView head, ByteView tail, uint32_t frameRateMilli) {
  const double frameRate = frameRateMilli / 1000.0;
  const double frame = frameRate > 0 ? 1.0 / frameRate : 0.0;
  const Stamps start = Scan(head, frameRate);
  const Stamps end = Scan(tail, frameRate);
  if (start.first && end.last) {
    uint64_t last = *end.last;
    if (last < *start.first) last += kStampWrap;  // the clock wrapped between the two ends
    return (last - *start.first) / kClock + frame;
  }
  if (start.firstCode && end.lastCode && *end.lastCode >= *start.firstCode)
    return *end.lastCode - *start.firstCode + end.picturesAfterLastCode * frame;
  return std::nullopt;
}

}  // namespace mv
