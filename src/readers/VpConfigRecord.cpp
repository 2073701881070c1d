#include "readers/VideoConfigRecord.h"

namespace mv {

// The box's version (1 byte) and flags (3); profile, level (tenths: 31 is 3.1); then in version 1
// bitDepth (4 bits), chroma subsampling (3), full range (1), colour primaries, transfer
// characteristics and matrix coefficients (a byte each). Version 0 put the bit depth in the same
// four bits and its colour space in the next four.
bool ParseVpConfig(ByteView box, VideoConfig& config) {
  const uint8_t version = box.U8(0);
  if (box.size() < 6 || version > 1) return false;
  config.profile = "Profile " + std::to_string(box.U8(4));
  if (box.U8(5) != 0) config.level = LevelText(box.U8(5));
  const uint8_t depth = box.U8(6) >> 4;
  if (depth == 8 || depth == 10 || depth == 12) config.bitDepth = depth;
  if (version == 1 && box.Holds(7, 3)) {
    config.statesColour = true;
    config.colourPrimaries = box.U8(7);
    config.transfer = box.U8(8);
    config.matrix = box.U8(9);
  }
  return true;
}

}  // namespace mv
