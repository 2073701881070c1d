#include "readers/Vp9FrameHeader.h"

#include <string>

#include "readers/BitCursor.h"

namespace mv {
namespace {

// color_space as H.273 matrix coefficients: unknown, BT.601, BT.709, SMPTE 170M, SMPTE 240M,
// BT.2020, reserved, RGB (0: identity). 2 is H.273's "unspecified".
constexpr uint8_t kMatrices[8] = {2, 5, 1, 6, 7, 9, 2, 0};

}  // namespace

// frame_marker (2 bits, 0b10), profile_low_bit, profile_high_bit (a reserved zero after profile 3),
// show_existing_frame, frame_type (0: key frame), show_frame, error_resilient_mode; a key frame then
// has the sync code 0x49 0x83 0x42, for profiles 2 and 3 ten_or_twelve_bit, and color_space (3 bits).
bool ParseVp9FrameHeader(ByteView frame, VideoConfig& config) {
  BitCursor bits(frame);
  if (frame.size() < 1 || bits.U(2) != 2) return false;
  const unsigned low = bits.U(1);
  const unsigned profile = bits.U(1) << 1 | low;
  if (profile == 3 && bits.Flag()) return false;
  config.profile = "Profile " + std::to_string(profile);
  if (bits.Flag()) return true;  // show_existing_frame: no more header
  const bool keyFrame = !bits.Flag();
  bits.Skip(2);
  if (!keyFrame || bits.U(24) != 0x498342 || bits.Overrun()) return true;
  config.bitDepth = profile >= 2 ? (bits.Flag() ? 12 : 10) : 8;
  const unsigned space = bits.U(3);
  if (bits.Overrun()) {
    config.bitDepth = 0;
    return true;
  }
  config.statesColour = true;
  config.colourPrimaries = config.transfer = 2;
  config.matrix = kMatrices[space];
  return true;
}

}  // namespace mv
