#include "readers/VideoConfigRecord.h"

namespace mv {
namespace {

// general_profile_idc; a profile of 0 is named by the first compatibility flag set.
std::string HevcProfileName(uint8_t profile, uint32_t compatibility) {
  if (profile == 0)
    for (uint8_t p = 1; p < 32; ++p)
      if (compatibility & (0x80000000u >> p)) {
        profile = p;
        break;
      }
  switch (profile) {
    case 1: return "Main";
    case 2: return "Main 10";
    case 3: return "Main Still Picture";
    case 4: return "Rext";
    case 9: return "SCC";
    default: return "";
  }
}

}  // namespace

// configurationVersion, then profile space (2 bits), tier (1), profile (5); 32 compatibility flags;
// 48 constraint flags; level_idc (30 x the level); four bytes of segmentation, parallelism and chroma
// format; bitDepthLumaMinus8 in the low three bits of byte 17.
bool ParseHevcConfig(ByteView record, VideoConfig& config) {
  if (record.size() < 13 || record.U8(0) != 1) return false;
  config.profile = HevcProfileName(record.U8(1) & 0x1F, record.Be32(2));
  const uint8_t level = record.U8(12);
  if (level != 0) config.level = LevelText(level / 3);
  if (record.Holds(17, 1)) config.bitDepth = static_cast<uint8_t>(8 + (record.U8(17) & 0x07));
  return true;
}

}  // namespace mv
