#pragma once
// The picture of an H.264 or HEVC stream from its sequence parameter set: size, sample aspect and
// frame rate. Parsed from the NAL unit's bytes (emulation-prevention bytes removed here).
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

struct SpsPicture {
  uint32_t width = 0, height = 0;       // after cropping
  uint32_t sarWidth = 0, sarHeight = 0; // 0: not stated
  uint32_t frameRateMilli = 0;          // 0: no timing in the VUI
};

// nal: the NAL unit from its header byte(s) on. False when it is not a sequence parameter set or
// is cut before the picture size.
bool ParseAvcSps(ByteView nal, SpsPicture& picture);
// HEVC: size and cropping only (its VUI lies behind the reference picture sets).
bool ParseHevcSps(ByteView nal, SpsPicture& picture);

}  // namespace mv
