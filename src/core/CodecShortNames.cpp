/*
 * Maps a video FourCC or an audio WAVE format tag to a short coding name, or "" when nothing
 * matches. Video lookup upper-cases the code and scans each table entry's space-separated list in
 * order; audio is a switch in which the PCM and float tags pick the sample format from
 * bitsPerSample.
 */
#include "core/CodecShortNames.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace mv {
namespace {

struct FourCCName {
  const char* fourCCs;  // upper case, separated by spaces
  const char* name;
};

// Codes are exactly four characters, one space apart; "DIB " keeps its trailing space as part of
// the code.
constexpr FourCCName kVideoNames[] = {
    {"H264 X264 AVC1 DAVC", "h264"},
    {"HEVC HVC1 HEV1 H265 X265", "hevc"},
    {"AV01", "av1"},
    {"VP80", "vp8"},
    {"VP90", "vp9"},
    {"MPG1", "mpeg1video"},
    {"MPG2 MPEG MX5P", "mpeg2video"},
    {"FMP4 XVID DIVX DX50 MP4V M4S2", "mpeg4"},
    {"DIV3 MP43", "msmpeg4v3"},
    {"MP42", "msmpeg4v2"},
    {"WMV1", "wmv1"},
    {"WMV2", "wmv2"},
    {"WMV3", "wmv3"},
    {"WVC1 WMVA", "vc1"},
    {"WVP2", "vc1image"},
    {"WMVP", "wmv3image"},
    {"MJPG", "mjpeg"},
    {"THEO", "theora"},
    {"FLV1", "flv1"},
    {"VP6F", "vp6f"},
    {"DIB ", "rawvideo"},
    {"FFV1", "ffv1"},
    {"H263 S263", "h263"},
};

}  // namespace

const char* VideoCodecOfFourCC(const char* fourCC) {
  // Anything but exactly four characters, or null, gives "". Upper-casing lets "avc1" match AVC1.
  if (fourCC == nullptr || std::strlen(fourCC) != 4) return "";
  char upper[5] = {};
  for (int i = 0; i < 4; ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(fourCC[i])));
  for (const FourCCName& entry : kVideoNames) {
    const std::string_view list = entry.fourCCs;
    // Steps of five visit each code: in "H264 X264 AVC1 DAVC", AVC1 is found at offset 10.
    for (size_t at = 0; at + 4 <= list.size(); at += 5)
      if (list.compare(at, 4, upper) == 0) return entry.name;
  }
  return "";
}

const char* AudioCodecOfTag(uint16_t formatTag, uint16_t bitsPerSample) {
  switch (formatTag) {
    case 0x0001:
      switch (bitsPerSample) {
        case 8: return "pcm_u8";
        case 24: return "pcm_s24le";
        case 32: return "pcm_s32le";
        // Any other depth, 0 (not known) included, is taken as 16-bit signed.
        default: return "pcm_s16le";
      }
    // Float samples are 32-bit unless 64 bits are given.
    case 0x0003: return bitsPerSample == 64 ? "pcm_f64le" : "pcm_f32le";
    case 0x0002: return "adpcm_ms";
    case 0x0006: return "pcm_alaw";
    case 0x0007: return "pcm_mulaw";
    case 0x0011: return "adpcm_ima_wav";
    case 0x0050: return "mp2";
    case 0x0055: return "mp3";
    case 0x00FF: case 0x1610: case 0x706D: return "aac";
    case 0x0160: return "wmav1";
    case 0x0161: return "wmav2";
    case 0x0162: return "wmapro";
    case 0x0163: return "wmalossless";
    case 0x2000: return "ac3";
    case 0x2001: return "dts";
    case 0xEAC3: return "eac3";
    case 0x674F: return "vorbis";
    case 0x704F: return "opus";
    case 0xF1AC: return "flac";
    case 0xA109: return "speex";
    default: return "";
  }
}

}  // namespace mv
