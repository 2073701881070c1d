#include "readers/FlvPictureSize.h"

#include "readers/BitReader.h"

namespace mv {
namespace {

void ReadH263Size(BitReader& bits, MovieInfo& info) {
  bits.GetBits(17);  // picture start code
  bits.GetBits(5);   // version
  bits.GetBits(8);   // temporal reference
  const uint32_t pictureSize = bits.GetBits(3);
  struct Size {
    int32_t width, height;
  };
  static constexpr Size kFixed[] = {{352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
  if (pictureSize == 0 || pictureSize == 1) {
    const int width = pictureSize == 0 ? 8 : 16;
    info.width = static_cast<int32_t>(bits.GetBits(width));
    info.height = static_cast<int32_t>(bits.GetBits(width));
  } else if (pictureSize <= 6) {
    info.width = kFixed[pictureSize - 2].width;
    info.height = kFixed[pictureSize - 2].height;
  }
}

// The coded picture is whole macroblocks; the size adjustment byte before the frame says how many
// columns (high four bits) and rows (low four) of it are not shown.
void ReadVp6Size(BitReader& bits, bool withAlpha, MovieInfo& info) {
  const uint32_t adjustment = bits.GetBits(8);
  if (withAlpha) bits.GetBits(24);  // the alpha data's offset
  const uint32_t frameMode = bits.GetBits(1);
  bits.GetBits(6);  // quantizer
  const uint32_t marker = bits.GetBits(1);
  if (frameMode == 0) {  // key frame
    bits.GetBits(5);     // version
    const uint32_t version2 = bits.GetBits(2);
    bits.GetBits(1);  // interlace
    if (marker == 1 || version2 == 0) bits.GetBits(16);
  }
  const uint32_t rows = bits.GetBits(8) * 16, columns = bits.GetBits(8) * 16;
  const uint32_t cropWidth = adjustment >> 4, cropHeight = adjustment & 0x0F;
  info.height = static_cast<int32_t>(rows > cropHeight ? rows - cropHeight : rows);
  info.width = static_cast<int32_t>(columns > cropWidth ? columns - cropWidth : columns);
}

void ReadScreenVideoSize(SourceCursor& file, MovieInfo& info) {
  uint8_t words[4] = {};
  file.Read(words, sizeof words);  // a short read leaves zeros
  info.width = (words[0] << 8 | words[1]) & 0xFFF;
  info.height = (words[2] << 8 | words[3]) & 0xFFF;
}

}  // namespace

void ReadFlvPictureSize(SourceCursor& file, uint32_t codecId, MovieInfo& info) {
  switch (codecId) {
    case 2: {
      BitReader bits(file);
      ReadH263Size(bits, info);
      break;
    }
    case 3:
    case 6: ReadScreenVideoSize(file, info); break;
    case 4:
    case 5: {
      BitReader bits(file);
      ReadVp6Size(bits, codecId == 5, info);
      break;
    }
    default: break;
  }
}

}  // namespace mv
