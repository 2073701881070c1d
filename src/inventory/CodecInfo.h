#pragma once
// One installed codec or filter as the codecs page lists it, and the kinds of them.
#include <cstdint>

namespace mv {

// The kind of an inventory entry; the codecs page keeps the selected kind as this number.
enum class CodecKind : int {
  Video = 0,   // decoders by FourCC
  Audio = 1,   // decoders by WAVE format tag
  Filter = 2,  // the elements playback is built from
  Dmo = 3,     // the other elements
};

inline constexpr int kCodecKindCount = 4;

struct CodecInfo {
  char id[40];  // FourCC; "0x%04X" of the format tag with an optional ".alias"; class identifier
  char name[256];  // wide enough for the longest element names
  char version[20];
  char company[50];
  char fileName[260];
  uint8_t disabled;   // 1 when the entry carried this program's disable marker at gathering time
  int32_t formatTag;  // audio entries only
};

}  // namespace mv
