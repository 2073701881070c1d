#include "readers/RealAudioHeader.h"

namespace mv {
namespace {

// Version 3 (RealAudio 1.0, the 14.4 coding alone): the header's length from the byte after that
// field, ten bytes of which the last two are the bytes per minute, the data size, then the texts.
bool ReadVersion3(ByteView data, RealAudioFormat& format) {
  if (!data.Holds(18, 4)) return false;
  format.versionTag = ".ra3";
  format.codecId = "lpcJ";
  format.sampleRate = 8000;
  format.channels = 1;
  format.bytesPerMinute = data.Be16(16);
  format.dataBytes = data.Be32(18);
  format.dataStart = 8 + uint64_t{data.Be16(6)};
  return true;
}

// Versions 4 and 5: the tag (".ra4"), the data size, a second version, the header's length from the
// byte after that field, the flavor, frame sizes and the bytes per minute, then the rate, sample size
// and channels; version 5 keeps them six bytes later and names the interleaver and codec by four
// characters each, version 4 by length-prefixed texts.
bool ReadVersion4Or5(ByteView data, RealAudioFormat& format) {
  if (format.version == 5) {
    if (!data.Holds(66, 4)) return false;
    // The rate at 54; older writers leave it to the integer half of the 16.16 value at 50.
    format.sampleRate = data.Be16(54) != 0 ? data.Be16(54) : data.Be16(50);
    format.channels = data.Be16(60);
    format.codecId = data.Text(66, 4);
  } else {
    const size_t interleaver = 56;
    const size_t codec = interleaver + 1 + data.U8(interleaver);
    if (!data.Holds(codec + 1, data.U8(codec))) return false;
    format.sampleRate = data.Be16(48);
    format.channels = data.Be16(54);
    format.codecId = data.Text(codec + 1, data.U8(codec));
  }
  format.versionTag = data.Text(8, 4);
  format.dataBytes = data.Be32(12);
  format.dataStart = 16 + uint64_t{data.Be32(18)};  // the length counts from the second version's field
  format.flavor = data.Be16(22);
  format.bytesPerMinute = data.Be32(32);
  return true;
}

}  // namespace

bool ReadRealAudioHeader(ByteView data, RealAudioFormat& format) {
  if (!data.Equals(0, ".ra\xFD")) return false;
  format.version = data.Be16(4);
  if (format.version == 3) return ReadVersion3(data, format);
  if (format.version == 4 || format.version == 5) return ReadVersion4Or5(data, format);
  return false;
}

std::string RealAudioCodecName(const RealAudioFormat& format) {
  if (format.version == 3) return format.versionTag + "," + format.codecId;
  const std::string head = format.versionTag.size() == 4 && format.versionTag[3] == '5' ? "RealAudio 8" : format.versionTag;
  return head + "," + format.codecId + "-" + std::to_string(format.flavor);
}

}  // namespace mv
