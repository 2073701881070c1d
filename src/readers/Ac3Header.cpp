#include "readers/Ac3Header.h"

#include "readers/MpegTables.h"

namespace mv {
namespace {

constexpr uint32_t kLastAc3Bsid = 10;
constexpr uint32_t kLastEac3Bsid = 16;
constexpr uint32_t kAc3SamplesPerFrame = 1536;
constexpr uint32_t kDependentSubstream = 1;

// n bits from bit p (0 = the most significant) of the header's first eight bytes.
uint32_t Bits(uint64_t word, unsigned p, unsigned n) { return static_cast<uint32_t>(word >> (64 - p - n)) & ((1u << n) - 1); }

bool ParseAc3(uint64_t w, AudioFrame& frame) {
  const uint32_t fscod = Bits(w, 32, 2);
  const uint32_t frmsizecod = Bits(w, 34, 6);
  const uint32_t kbps = Ac3Kbps(frmsizecod);
  if (fscod == 3 || kbps == 0) return false;
  frame.sampleRate = Ac3SampleRate(fscod);
  // 16-bit words per frame: two per kbit/s at 48 kHz, three at 32 kHz; at 44.1 kHz the rate does not
  // divide evenly, and the odd code of each pair has one word more.
  const uint32_t words = fscod == 0 ? kbps * 2 : fscod == 2 ? kbps * 3 : kbps * 320 / 147 + (frmsizecod & 1);
  frame.length = words * 2;
  frame.samples = kAc3SamplesPerFrame;
  frame.bitRate = kbps * 1000;
  const uint32_t acmod = Bits(w, 48, 3);
  unsigned p = 51;
  if ((acmod & 1) && acmod != 1) p += 2;  // cmixlev
  if (acmod & 4) p += 2;                   // surmixlev
  if (acmod == 2) p += 2;                  // dsurmod
  frame.channels = static_cast<uint16_t>(Ac3FullBandChannels(acmod) + Bits(w, p, 1));
  frame.formatTag = kAc3FormatTag;
  frame.kind = kAc3FormatTag << 4 | fscod;
  return true;
}

bool ParseEac3(uint64_t w, AudioFrame& frame) {
  const uint32_t fscod = Bits(w, 32, 2);
  uint32_t blocks = 6;
  if (fscod == 3) {
    static constexpr uint32_t kReducedRates[3] = {24000, 22050, 16000};
    const uint32_t fscod2 = Bits(w, 34, 2);
    if (fscod2 == 3) return false;
    frame.sampleRate = kReducedRates[fscod2];
  } else {
    static constexpr uint32_t kBlocks[4] = {1, 2, 3, 6};
    frame.sampleRate = Ac3SampleRate(fscod);
    blocks = kBlocks[Bits(w, 34, 2)];
  }
  frame.length = (Bits(w, 21, 11) + 1) * 2;
  frame.samples = Bits(w, 16, 2) == kDependentSubstream ? 0 : 256 * blocks;
  frame.bitRate = 0;
  frame.channels = static_cast<uint16_t>(Ac3FullBandChannels(Bits(w, 36, 3)) + Bits(w, 39, 1));
  frame.formatTag = kEac3FormatTag;
  frame.kind = uint32_t{kEac3FormatTag} << 4 | fscod;
  return true;
}

}  // namespace

bool ParseAc3Frame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 8) || bytes.Be16(0) != 0x0B77) return false;
  const uint64_t w = bytes.Be64(0);
  const uint32_t bsid = Bits(w, 40, 5);
  if (bsid <= kLastAc3Bsid) return ParseAc3(w, frame);
  if (bsid <= kLastEac3Bsid) return ParseEac3(w, frame);
  return false;
}

}  // namespace mv
