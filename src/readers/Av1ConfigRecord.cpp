#include "readers/BitCursor.h"
#include "readers/VideoConfigRecord.h"

namespace mv {
namespace {

constexpr unsigned kSequenceHeaderObu = 1;

// uvlc(): leading zeros, then as many bits; 32 zeros or more is a value we do not need.
void SkipUvlc(BitCursor& bits) {
  unsigned zeros = 0;
  while (!bits.Flag() && zeros < 32 && !bits.Overrun()) ++zeros;
  bits.Skip(zeros);
}

// The colour description of a sequence header OBU's payload: the syntax up to color_config walked
// field by field (timing and decoder model, operating points, frame size, tools), then
// high_bitdepth, mono_chrome and color_description_present_flag.
void ReadSequenceColour(ByteView payload, unsigned profile, VideoConfig& config) {
  BitCursor bits(payload);
  bits.Skip(4);  // seq_profile, still_picture
  const bool reduced = bits.Flag();
  bool decoderModel = false;
  unsigned bufferDelayBits = 0;
  if (reduced) {
    bits.Skip(5);
  } else {
    if (bits.Flag()) {  // timing_info_present_flag
      bits.Skip(64);
      if (bits.Flag()) SkipUvlc(bits);
      decoderModel = bits.Flag();
      if (decoderModel) {
        bufferDelayBits = bits.U(5) + 1;
        bits.Skip(32 + 5 + 5);
      }
    }
    const bool initialDisplayDelay = bits.Flag();
    const unsigned operatingPoints = bits.U(5) + 1;
    for (unsigned i = 0; i < operatingPoints && !bits.Overrun(); ++i) {
      bits.Skip(12);
      if (bits.U(5) > 7) bits.Skip(1);
      if (decoderModel && bits.Flag()) bits.Skip(2 * bufferDelayBits + 1);
      if (initialDisplayDelay && bits.Flag()) bits.Skip(4);
    }
  }
  const unsigned widthBits = bits.U(4) + 1, heightBits = bits.U(4) + 1;
  bits.Skip(widthBits + heightBits);
  if (!reduced && bits.Flag()) bits.Skip(7);  // frame id lengths
  bits.Skip(3);                                // superblock size, filter intra, intra edge
  if (!reduced) {
    bits.Skip(4);  // interintra, masked compound, warped motion, dual filter
    const bool orderHint = bits.Flag();
    if (orderHint) bits.Skip(2);
    const bool chooseScreenContent = bits.Flag();
    const bool screenContent = chooseScreenContent || bits.Flag();
    if (screenContent && !bits.Flag()) bits.Skip(1);  // seq_choose_integer_mv, seq_force_integer_mv
    if (orderHint) bits.Skip(3);
  }
  bits.Skip(3);  // superres, cdef, restoration
  const bool high = bits.Flag();
  if (profile == 2 && high) bits.Skip(1);
  if (profile != 1) bits.Skip(1);  // mono_chrome
  if (!bits.Flag() || bits.Overrun()) return;
  const uint8_t primaries = static_cast<uint8_t>(bits.U(8)), transfer = static_cast<uint8_t>(bits.U(8));
  const uint8_t matrix = static_cast<uint8_t>(bits.U(8));
  if (bits.Overrun()) return;
  config.statesColour = true;
  config.colourPrimaries = primaries;
  config.transfer = transfer;
  config.matrix = matrix;
}

// The OBUs after the record's four bytes: each a header byte (type in bits 6-3, an extension byte
// when bit 2, a size when bit 1), then a leb128 size; the first sequence header counts.
void ReadConfigObus(ByteView obus, unsigned profile, VideoConfig& config) {
  size_t at = 0;
  while (obus.Holds(at, 1)) {
    const uint8_t header = obus.U8(at++);
    if (header & 0x04) ++at;
    if (!(header & 0x02)) return;  // without a size the OBU runs to the end: not in a record
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) {
      const uint8_t b = obus.U8(at++);
      size |= uint64_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (!obus.Holds(at, 0) || size > obus.size() - at) return;
    if (((header >> 3) & 0x0F) == kSequenceHeaderObu) {
      ReadSequenceColour(obus.Sub(at, static_cast<size_t>(size)), profile, config);
      return;
    }
    at += static_cast<size_t>(size);
  }
}

}  // namespace

// marker (1) and version (7): 0x81; seq_profile (3), seq_level_idx_0 (5); seq_tier_0, high_bitdepth,
// twelve_bit, monochrome, chroma subsampling and position; a byte of presentation delay; configOBUs.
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
  ReadConfigObus(record.From(4), profile, config);
  return true;
}

}  // namespace mv
