#pragma once
// Builds bare RealAudio files (".ra\xFD" headers of versions 3, 4 and 5, then the data) byte by byte:
// no muxer here writes them. ffprobe reads all three.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace mv::test {

struct RealAudioFields {
  uint16_t version = 4;
  std::string codec = "dnet";
  uint16_t flavor = 4;
  uint16_t sampleRate = 44100;
  uint16_t channels = 2;
  uint32_t bytesPerMinute = 480000;  // 64 kbit/s
  uint32_t dataBytes = 40000;        // stated in the header
  size_t dataPresent = 40000;        // written after it
};

inline void AppendText8(Bytes& b, const std::string& text) { b.u8(uint32_t(text.size())).text(text); }

// Title "Tone", no author, copyright or comment.
inline void AppendTexts(Bytes& b) {
  AppendText8(b, "Tone");
  for (int k = 0; k < 3; ++k) AppendText8(b, "");
}

inline std::vector<uint8_t> RealAudioFile(const RealAudioFields& f) {
  Bytes rest;
  Bytes b;
  b.text(".ra\xFD").u16be(f.version);
  if (f.version == 3) {
    // The header's length from the next byte, six unknown bytes, bytes per minute, data size, texts,
    // then the codec's four characters.
    rest.zeros(8).u16be(f.bytesPerMinute).u32be(f.dataBytes);
    AppendTexts(rest);
    rest.u8(0);
    AppendText8(rest, "lpcJ");
    b.u16be(uint32_t(rest.size())).append(rest.data());
  } else {
    // Interleaver "Int0" (none), one sub-packet per block, 384-byte frames.
    rest.u16be(f.flavor).u32be(0x180).u32be(0).u32be(f.bytesPerMinute).u32be(f.bytesPerMinute);
    rest.u16be(1).u16be(0x180).u16be(0).u16be(0);
    if (f.version == 5) {
      rest.u16be(0).u16be(f.sampleRate).u16be(0).u16be(f.sampleRate).u16be(0).u16be(16).u16be(f.channels);
      rest.text("Int0").text(f.codec);
    } else {
      rest.u16be(f.sampleRate).u32be(16).u16be(f.channels);
      AppendText8(rest, "Int0");
      AppendText8(rest, f.codec);
    }
    rest.zeros(3);
    AppendTexts(rest);
    b.u16be(0).text(f.version == 5 ? ".ra5" : ".ra4").u32be(f.dataBytes).u16be(f.version);
    // The header's length counts from the second version field (offset 16).
    b.u32be(uint32_t(rest.size() + 6)).append(rest.data());
  }
  b.zeros(f.dataPresent);
  return b.data();
}

}  // namespace mv::test
