#pragma once
// Audio frames built field by field for the cases no encoder at hand writes: E-AC-3 programs with
// dependent substreams, ADTS frames whose channels are in a program config element (the element
// also serves AudioSpecificConfig tests).
#include <cstdint>
#include <optional>
#include <vector>

#include "BitPacker.h"

namespace mv::test {

struct Eac3Substream {
  uint32_t streamType = 0;  // 0 independent, 1 dependent
  uint32_t substreamId = 0;
  uint32_t acmod = 2;
  bool lfe = false;
  std::optional<uint16_t> chanmap;  // a dependent substream's custom channel map
  bool compression = false;         // a compr byte before the channel map
};

// One 48 kHz frame of six blocks (1536 samples) of the given bytes (even, at least 16).
inline std::vector<uint8_t> Eac3Frame(const Eac3Substream& s, uint32_t frameBytes = 64) {
  BitPacker b;
  b.put(0x0B77, 16).put(s.streamType, 2).put(s.substreamId, 3).put(frameBytes / 2 - 1, 11);
  b.put(0, 2).put(3, 2).put(s.acmod, 3).put(s.lfe, 1).put(16, 5).put(31, 5);  // fscod, numblkscod, bsid, dialnorm
  b.put(s.compression, 1);
  if (s.compression) b.put(0xA5, 8);
  if (s.acmod == 0) b.put(31, 5).put(0, 1);
  if (s.streamType == 1) {
    b.put(s.chanmap.has_value(), 1);
    if (s.chanmap) b.put(*s.chanmap, 16);
  }
  std::vector<uint8_t> frame = b.bytes();
  frame.resize(frameBytes, 0);
  return frame;
}

// count access units, each the substreams' frames one after another.
inline std::vector<uint8_t> Eac3Stream(const std::vector<Eac3Substream>& unit, int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i)
    for (const Eac3Substream& s : unit) {
      const std::vector<uint8_t> frame = Eac3Frame(s);
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
  return bytes;
}

// A program config element's channel elements: front, side and back (true: a channel pair), LFE.
struct AdtsProgram {
  std::vector<bool> front, side, back;
  uint32_t lfe = 0;
  bool mixdowns = false;  // mono, stereo and matrix mixdown fields present
  uint32_t firstElement = 5;  // id_syn_ele: 5 a program config element
};

// program_config_element() from its element_instance_tag on (object type LC, 44.1 kHz index).
inline void PutProgramConfig(BitPacker& b, const AdtsProgram& p) {
  b.put(0, 4).put(1, 2).put(4, 4);
  b.put(static_cast<uint32_t>(p.front.size()), 4).put(static_cast<uint32_t>(p.side.size()), 4);
  b.put(static_cast<uint32_t>(p.back.size()), 4).put(p.lfe, 2).put(0, 3).put(0, 4);
  for (int i = 0; i < 2; ++i) b.put(p.mixdowns, 1).put(p.mixdowns ? 7 : 0, p.mixdowns ? 4 : 0);
  b.put(p.mixdowns, 1).put(0, p.mixdowns ? 3 : 0);
  for (const auto* elements : {&p.front, &p.side, &p.back})
    for (bool pair : *elements) b.put(pair, 1).put(0, 4);
  for (uint32_t i = 0; i < p.lfe; ++i) b.put(0, 4);
}

// An ADTS frame at 44.1 kHz, channel configuration 0, of frameBytes (a CRC after the header when
// protected), its raw data block starting with the program's config element.
inline std::vector<uint8_t> AdtsPceFrame(const AdtsProgram& p, uint32_t frameBytes = 64, bool protectedHeader = false) {
  BitPacker b;
  b.put(0xFFF, 12).put(0, 1).put(0, 2).put(!protectedHeader, 1).put(1, 2).put(4, 4).put(0, 1).put(0, 3);
  b.put(0, 4).put(frameBytes, 13).put(0x7FF, 11).put(0, 2);
  if (protectedHeader) b.put(0x1234, 16);
  b.put(p.firstElement, 3);
  PutProgramConfig(b, p);
  std::vector<uint8_t> frame = b.bytes();
  frame.resize(frameBytes, 0);
  return frame;
}

}  // namespace mv::test
