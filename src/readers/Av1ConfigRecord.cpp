#include "readers/VideoConfigRecord.h"

namespace mv {

// marker (1) and version (7): 0x81; seq_profile (3), seq_level_idx_0 (5); seq_tier_0, high_bitdepth,
// twelve_bit, monochrome, chroma subsampling and position.
bool ParseAv1Config(ByteView record, VideoConfig& config) {
  if (record.size() < 3 || record.U8(0) != 0x81) return false;
  static constexpr const char* kProfiles[] = {"Main", "High", "Professional"};
  const unsigned profile = record.U8(1) >> 5;
  config.profile = profile < 3 ? kProfiles[profile] : "";
  // Levels run 2.0 to 7.3 in four steps each; 31 means no level constraint.
  const unsigned levelIndex = record.U8(1) & 0x1F;
  if (levelIndex < 24) config.level = LevelText((2 + levelIndex / 4) * 10 + levelIndex % 4);
  const bool high = record.U8(2) & 0x40, twelve = record.U8(2) & 0x20;
  config.bitDepth = high ? (twelve && profile == 2 ? 12 : 10) : 8;
  return true;
}

}  // namespace mv
