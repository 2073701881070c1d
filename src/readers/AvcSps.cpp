/*
 * Reads picture size, sample aspect ratio and frame rate from the start of an H.264 or HEVC
 * sequence parameter set. Rbsp first copies the NAL payload without its emulation-prevention
 * bytes. A Bits reader then walks the syntax field by field: it keeps only what the result needs
 * and skips the rest, so that later fields land on the right bit. Bits never fails a read; past
 * the end it yields zeros and sets overrun, and both parsers check that flag before they trust the
 * picture size.
 */
#include "readers/AvcSps.h"

#include <vector>

namespace mv {
namespace {

// The RBSP of a NAL unit: the bytes with each 0x03 that follows two zero bytes removed. Only the
// first bytes are needed for the fields read here.
constexpr size_t kMaxSpsBytes = 512;

// The zero count restarts after each dropped 0x03, so 00 00 03 00 00 03 loses both 0x03 bytes.
std::vector<uint8_t> Rbsp(ByteView nal) {
  std::vector<uint8_t> out;
  int zeros = 0;
  for (size_t i = 0; i < nal.size() && out.size() < kMaxSpsBytes; ++i) {
    const uint8_t b = nal.U8(i);
    if (zeros >= 2 && b == 0x03) {
      zeros = 0;
      continue;
    }
    zeros = b == 0 ? zeros + 1 : 0;
    out.push_back(b);
  }
  return out;
}

// Most significant bit first, with Exp-Golomb codes; reads past the end give zeros and set overrun.
class Bits {
 public:
  explicit Bits(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint32_t U(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bit();
    return v;
  }
  uint32_t Ue() {
    int zeros = 0;
    while (Bit() == 0 && !overrun) {
      // More than 31 leading zeros cannot give a 32-bit value, so the code counts as unreadable.
      if (++zeros > 31) {
        overrun = true;
        return 0;
      }
    }
    // Example: 00111 has two zeros, then 11 read as 3, giving 3 + 3 = 6.
    return zeros == 0 ? 0 : ((1u << zeros) - 1) + U(zeros);
  }
  int32_t Se() {
    const uint32_t k = Ue();
    // Odd codes are positive and even ones negative: 1, 2, 3, 4 give 1, -1, 2, -2.
    return (k & 1) ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
  }
  void Skip(size_t n) {
    for (size_t i = 0; i < n && !overrun; ++i) Bit();
  }
  bool overrun = false;

 private:
  uint32_t Bit() {
    if (position_ >= bytes_.size() * 8) {
      overrun = true;
      return 0;
    }
    const uint32_t b = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1;
    ++position_;
    return b;
  }
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

// Only consumes the list's se() deltas so the reader stays aligned. Once a delta makes next 0, the
// rest of the list reads nothing.
void SkipScalingList(Bits& bits, int size) {
  int last = 8, next = 8;
  for (int j = 0; j < size; ++j) {
    if (next != 0) next = (last + bits.Se() + 256) % 256;
    last = next == 0 ? last : next;
  }
}

// The sample aspect ratios of aspect_ratio_idc 1..16.
constexpr uint8_t kSar[17][2] = {{0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11}, {40, 33}, {24, 11}, {20, 11}, {32, 11},
                                 {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},  {3, 2},   {2, 1}};
constexpr uint32_t kExtendedSar = 255;

// Index 0 writes 0:0; indices 17 to 254 write nothing.
void ReadSar(Bits& bits, SpsPicture& picture) {
  const uint32_t idc = bits.U(8);
  if (idc == kExtendedSar) {
    picture.sarWidth = bits.U(16);
    picture.sarHeight = bits.U(16);
  } else if (idc < 17) {
    picture.sarWidth = kSar[idc][0];
    picture.sarHeight = kSar[idc][1];
  }
}

}  // namespace

bool ParseAvcSps(ByteView nal, SpsPicture& picture) {
  // nal.From(1) skips the one-byte NAL header, whose low five bits give type 7.
  if ((nal.U8(0) & 0x1F) != 7) return false;
  const std::vector<uint8_t> rbsp = Rbsp(nal.From(1));
  Bits bits(rbsp);
  const uint32_t profile = bits.U(8);
  bits.Skip(16);  // constraint flags, level
  bits.Ue();      // seq_parameter_set_id
  uint32_t chromaFormat = 1;
  bool separateColourPlanes = false;
  // Only these profiles carry chroma_format_idc, bit depths and scaling matrices; for the others
  // chromaFormat stays 1 (4:2:0).
  if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 || profile == 83 ||
      profile == 86 || profile == 118 || profile == 128 || profile == 138 || profile == 139 || profile == 134 ||
      profile == 135) {
    chromaFormat = bits.Ue();
    if (chromaFormat == 3) separateColourPlanes = bits.U(1);
    bits.Ue();  // bit depths
    bits.Ue();
    bits.Skip(1);
    if (bits.U(1)) {  // seq_scaling_matrix_present_flag
      // 4:4:4 has 12 lists and the other formats 8; the first six are 4x4 (16 entries) and the
      // rest 8x8 (64).
      for (int i = 0; i < (chromaFormat != 3 ? 8 : 12) && !bits.overrun; ++i)
        if (bits.U(1)) SkipScalingList(bits, i < 6 ? 16 : 64);
    }
  }
  bits.Ue();  // log2_max_frame_num_minus4
  const uint32_t pocType = bits.Ue();
  if (pocType == 0) {
    bits.Ue();
  } else if (pocType == 1) {
    bits.Skip(1);
    bits.Se();
    bits.Se();
    const uint32_t cycle = bits.Ue();
    // The 256 cap bounds the work when the cycle count is huge.
    for (uint32_t i = 0; i < cycle && i < 256 && !bits.overrun; ++i) bits.Se();
  }
  bits.Ue();      // max_num_ref_frames
  bits.Skip(1);   // gaps_in_frame_num_value_allowed_flag
  const uint32_t widthMbs = bits.Ue() + 1;
  const uint32_t heightMapUnits = bits.Ue() + 1;
  const bool frameMbsOnly = bits.U(1);
  // 1024 macroblocks is 16384 samples; an overrun here means the size fields were not in the data.
  if (bits.overrun || widthMbs > 1024 || heightMapUnits > 1024) return false;
  if (!frameMbsOnly) bits.Skip(1);
  bits.Skip(1);  // direct_8x8_inference_flag
  uint32_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
  if (bits.U(1)) {
    cropLeft = bits.Ue(), cropRight = bits.Ue(), cropTop = bits.Ue(), cropBottom = bits.Ue();
  }
  // Without frame_mbs_only, the height counts field macroblock pairs, so the height and the
  // vertical crop unit double.
  const uint32_t frameHeightFactor = frameMbsOnly ? 1 : 2;
  // Crop offsets count chroma samples: 2 luma columns for 4:2:0 and 4:2:2, and 2 rows only for
  // 4:2:0. Example: 120 by 68 macroblocks (1920x1088) with a bottom crop of 4 loses 8 rows,
  // leaving 1080.
  const uint32_t cropUnitX = (chromaFormat == 0 || separateColourPlanes) ? 1 : (chromaFormat == 3 ? 1 : 2);
  const uint32_t cropUnitY = ((chromaFormat == 1 && !separateColourPlanes) ? 2 : 1) * frameHeightFactor;
  const uint32_t width = widthMbs * 16, height = heightMapUnits * 16 * frameHeightFactor;
  const uint32_t cropX = (cropLeft + cropRight) * cropUnitX, cropY = (cropTop + cropBottom) * cropUnitY;
  // A crop at least as large as the picture is ignored instead of giving 0 or wrapping.
  picture.width = cropX < width ? width - cropX : width;
  picture.height = cropY < height ? height - cropY : height;

  // Without VUI, or after an overrun, the size already set is the result.
  if (!bits.U(1) || bits.overrun) return true;  // vui_parameters_present_flag
  if (bits.U(1)) ReadSar(bits, picture);
  if (bits.U(1)) bits.Skip(1);  // overscan
  if (bits.U(1)) {              // video_signal_type_present_flag
    // These 4 bits are video_format and video_full_range_flag; the 24 bits are colour primaries,
    // transfer and matrix.
    bits.Skip(4);
    if (bits.U(1)) bits.Skip(24);
  }
  if (bits.U(1)) {  // chroma_loc_info_present_flag
    bits.Ue();
    bits.Ue();
  }
  if (bits.U(1)) {  // timing_info_present_flag
    // Example: time_scale 60000 with num_units_in_tick 1001 gives (30000000 + 500) / 1001 = 29970.
    const uint32_t unitsInTick = bits.U(32);
    const uint32_t timeScale = bits.U(32);
    // A frame is two ticks (one per field).
    if (!bits.overrun && unitsInTick != 0)
      picture.frameRateMilli = static_cast<uint32_t>((uint64_t{timeScale} * 500 + unitsInTick / 2) / unitsInTick);
  }
  if (bits.overrun) picture.frameRateMilli = 0;
  return true;
}

bool ParseHevcSps(ByteView nal, SpsPicture& picture) {
  // The HEVC NAL header is two bytes, with the type in bits 6-1 of the first; 33 is the SPS.
  if (((nal.U8(0) >> 1) & 0x3F) != 33) return false;
  const std::vector<uint8_t> rbsp = Rbsp(nal.From(2));
  Bits bits(rbsp);
  bits.Skip(4);  // sps_video_parameter_set_id
  const uint32_t maxSubLayers = bits.U(3);
  bits.Skip(1);
  // profile_tier_level: the general part, then the sub-layer flags and parts.
  bits.Skip(88 + 8);
  bool subProfile[8] = {}, subLevel[8] = {};
  for (uint32_t i = 0; i < maxSubLayers; ++i) {
    subProfile[i] = bits.U(1);
    subLevel[i] = bits.U(1);
  }
  // When there are sub-layers, the flag pairs are padded to eight with reserved 2-bit entries.
  if (maxSubLayers > 0) bits.Skip(2 * (8 - maxSubLayers));
  for (uint32_t i = 0; i < maxSubLayers; ++i) {
    // Each sub-layer has an 88-bit profile part and an 8-bit level part, present only where its
    // flag is set.
    if (subProfile[i]) bits.Skip(88);
    if (subLevel[i]) bits.Skip(8);
  }
  bits.Ue();  // sps_seq_parameter_set_id
  const uint32_t chromaFormat = bits.Ue();
  if (chromaFormat == 3) bits.Skip(1);
  const uint32_t width = bits.Ue(), height = bits.Ue();
  if (bits.overrun || width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  uint32_t cropX = 0, cropY = 0;
  if (bits.U(1)) {  // conformance_window_flag
    // Example: 1920x1088 in 4:2:0 with a bottom offset of 4 loses 8 rows, leaving 1080.
    const uint32_t unitX = (chromaFormat == 1 || chromaFormat == 2) ? 2 : 1, unitY = chromaFormat == 1 ? 2 : 1;
    cropX = (bits.Ue() + bits.Ue()) * unitX;
    cropY = (bits.Ue() + bits.Ue()) * unitY;
  }
  picture.width = cropX < width ? width - cropX : width;
  picture.height = cropY < height ? height - cropY : height;
  return true;
}

}  // namespace mv
