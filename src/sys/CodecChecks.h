#pragma once
// The system's answer to "is a decoder for this code installed?", asked for the video FourCC and the
// audio format tags of every analysed file. The program hands the media framework's checks to the
// analysis; tests hand it a table.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv::sys {

class CodecChecks {
 public:
  virtual ~CodecChecks() = default;
  // Whether a video decoder for the FourCC (see FourCCFromText) is installed; if so, *driver is the
  // module that holds it.
  virtual bool VideoCodecInstalled(uint32_t fourcc, std::string* driver) = 0;
  // Whether an audio decoder for the WAVE format tag is installed; if so, *name is the system's name
  // for the tag (may be empty).
  virtual bool AudioTagInstalled(uint16_t tag, std::string* name) = 0;
};

// A FourCC's text as a code: its first four bytes little-endian, missing bytes zero ("DIVX" ->
// 0x58564944).
uint32_t FourCCFromText(std::string_view text);
// And back: the code's four bytes as text (0x58564944 -> "DIVX").
std::string FourCCToText(uint32_t code);

}  // namespace mv::sys
