#pragma once
// The decoder configuration records that ISO media (sample entry children) and Matroska (CodecPrivate)
// carry for H.264 (avcC), HEVC (hvcC), AV1 (av1C) and VP8/VP9 (vpcC): the coding's profile, level and
// bit depth, and for VP codings the colour the record states. Each parser reads a bounded record and
// returns false when it is cut before the profile or is not such a record; a record cut later keeps
// what it held.
#include <cstdint>
#include <string>

#include "core/ByteView.h"

namespace mv {

struct VideoConfig {
  std::string profile;  // as decoders name it: "High", "Main 10", "Profile 0"
  std::string level;    // "3.1", "4"; empty when not stated
  uint8_t bitDepth = 0; // bits per luma sample; 0 when not stated
  // H.273 code points where the record states them (vpcC from version 1; av1C where its sequence
  // header has a colour description; avcC and hvcC leave colour to the container).
  bool statesColour = false;
  uint8_t colourPrimaries = 0, transfer = 0, matrix = 0;
};

// avcC (AVCDecoderConfigurationRecord): profile_idc, constraint flags, level_idc, then the parameter
// sets; the bit depth from the high profiles' extension after them, else from the first SPS.
bool ParseAvcConfig(ByteView record, VideoConfig& config);
// hvcC (HEVCDecoderConfigurationRecord): general profile, tier and level, and the luma bit depth.
bool ParseHevcConfig(ByteView record, VideoConfig& config);
// av1C (AV1CodecConfigurationRecord): seq_profile, seq_level_idx_0 and the bit depth flags, and the
// colour description of the sequence header among its configOBUs.
bool ParseAv1Config(ByteView record, VideoConfig& config);
// vpcC (VPCodecConfigurationRecord) as ISO media holds it, after the box's version and flags: profile,
// level, bit depth and, from version 1 on, colour primaries, transfer and matrix.
bool ParseVpConfig(ByteView box, VideoConfig& config);

// A level number of tenths ("31" -> "3.1", "40" -> "4").
std::string LevelText(unsigned tenths);

}  // namespace mv
