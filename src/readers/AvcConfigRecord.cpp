#include <array>

#include "readers/BitCursor.h"
#include "readers/VideoConfigRecord.h"

namespace mv {
namespace {

// The profile's name as decoders give it; the constraint flags narrow Baseline and the 10-bit and
// 4:2:2 profiles to their constrained and intra variants.
std::string AvcProfileName(uint8_t profile, uint8_t constraints) {
  const bool set1 = constraints & 0x40, set3 = constraints & 0x10;
  switch (profile) {
    case 66: return set1 ? "Constrained Baseline" : "Baseline";
    case 77: return "Main";
    case 88: return "Extended";
    case 100: return "High";
    case 110: return set3 ? "High 10 Intra" : "High 10";
    case 122: return set3 ? "High 4:2:2 Intra" : "High 4:2:2";
    case 244: return set3 ? "High 4:4:4 Intra" : "High 4:4:4 Predictive";
    case 44: return "CAVLC 4:4:4";
    default: return "";
  }
}

// The profiles whose SPS states chroma format and bit depth; the others are 8-bit 4:2:0.
bool StatesBitDepth(uint8_t profile) {
  constexpr std::array<uint8_t, 12> kProfiles = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134};
  for (uint8_t p : kProfiles)
    if (p == profile) return true;
  return false;
}

uint32_t Golomb(BitCursor& bits) {
  unsigned zeros = 0;
  while (!bits.Flag() && zeros < 32) {
    if (bits.Overrun()) return 0;
    ++zeros;
  }
  return zeros >= 32 ? 0 : (1u << zeros) - 1 + bits.U(zeros);
}

// The luma bit depth from the SPS of a high profile: seq_parameter_set_id, chroma_format_idc (with a
// separate-planes flag for 4:4:4), bit_depth_luma_minus8. The first bytes only, emulation prevention
// bytes taken out.
uint8_t SpsBitDepth(ByteView sps) {
  std::array<uint8_t, 16> clean{};
  size_t n = 0, zeros = 0;
  for (size_t i = 4; i < sps.size() && n < clean.size(); ++i) {  // past the NAL header, profile, flags, level
    const uint8_t b = sps.U8(i);
    if (zeros >= 2 && b == 3) {
      zeros = 0;
      continue;
    }
    zeros = b == 0 ? zeros + 1 : 0;
    clean[n++] = b;
  }
  BitCursor bits(ByteView(clean.data(), n));
  Golomb(bits);
  if (Golomb(bits) == 3) bits.Skip(1);
  const uint32_t minus8 = Golomb(bits);
  return bits.Overrun() || minus8 > 6 ? 0 : static_cast<uint8_t>(8 + minus8);
}

}  // namespace

std::string LevelText(unsigned tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

bool ParseAvcConfig(ByteView record, VideoConfig& config) {
  if (record.size() < 4 || record.U8(0) != 1) return false;
  const uint8_t profile = record.U8(1);
  config.profile = AvcProfileName(profile, record.U8(2));
  // level_idc 11 with constraint_set3 is level 1b; 9 is how some encoders write 1b
  const uint8_t level = record.U8(3);
  config.level = level == 9 || (level == 11 && (record.U8(2) & 0x10) && profile < 100) ? "1b" : LevelText(level);
  if (!StatesBitDepth(profile)) {
    config.bitDepth = 8;
    return true;
  }
  // numOfSequenceParameterSets (5 bits), each length-prefixed; numOfPictureParameterSets likewise;
  // then the high profiles' chroma format and bit depths.
  size_t at = 5;
  ByteView firstSps;
  const unsigned spsCount = record.U8(at++) & 0x1F;
  for (unsigned i = 0; i < spsCount && record.Holds(at, 2); ++i) {
    const size_t length = record.Be16(at);
    if (i == 0) firstSps = record.Sub(at + 2, length);
    at += 2 + length;
  }
  const unsigned ppsCount = record.U8(at++);
  for (unsigned i = 0; i < ppsCount && record.Holds(at, 2); ++i) at += 2 + record.Be16(at);
  if (record.Holds(at, 4))
    config.bitDepth = static_cast<uint8_t>(8 + (record.U8(at + 1) & 0x07));
  else
    config.bitDepth = SpsBitDepth(firstSps);
  return true;
}

}  // namespace mv
