/*
 * Maps Matroska codec ids to a video FourCC, an audio format tag and a short codec name. It does
 * this by searching three constant tables in order with IdMatches, where the first matching entry
 * wins. PCM names are not in a table; they are built from the id and the bit depth.
 */
#include "readers/MatroskaCodecs.h"

namespace mv {
namespace {

using namespace std::string_view_literals;

// A codec id matches an entry equal to it or followed by "/" and a profile ("A_AAC/MPEG4/LC").
bool IdMatches(std::string_view codecId, std::string_view entry) {
  // The index is in range: starts_with guarantees the id is at least as long as the entry, and an
  // id of equal length has already returned through ==. So "A_AAC/MPEG4/LC" matches "A_AAC", but
  // "A_AAC2" does not.
  return codecId == entry || (codecId.starts_with(entry) && codecId[entry.size()] == '/');
}

struct VideoEntry {
  std::string_view id, fourCC;
};
// Order matters, because "V_MPEG4/ISO/AVC" would also match the "V_MPEG4/ISO" entry through the
// "/" rule. AVC must come first, so that only other profiles such as "V_MPEG4/ISO/ASP" get FMP4.
// kNames keeps the same order for the same reason.
constexpr VideoEntry kVideo[] = {
    {"V_MPEG4/ISO/AVC"sv, "H264"sv}, {"V_MPEGH/ISO/HEVC"sv, "HEVC"sv}, {"V_VP8"sv, "VP80"sv},
    {"V_VP9"sv, "VP90"sv},           {"V_AV1"sv, "AV01"sv},            {"V_MPEG4/ISO"sv, "FMP4"sv},
    {"V_MPEG1"sv, "MPG1"sv},         {"V_MPEG2"sv, "MPG2"sv},          {"V_THEORA"sv, "theo"sv},
    {"V_MJPEG"sv, "MJPG"sv},
};

struct AudioEntry {
  std::string_view id;
  uint16_t tag;
};
// MPEG layers 1 and 2 share tag 0x0050. "A_PCM/INT/BIG" and "A_MS/ACM" have no entry, so they get
// 0.
constexpr AudioEntry kAudio[] = {
    {"A_AAC"sv, 0x00FF},  {"A_AC3"sv, 0x2000},         {"A_EAC3"sv, 0xEAC3},         {"A_DTS"sv, 0x2001},
    {"A_OPUS"sv, 0x704F}, {"A_VORBIS"sv, 0x674F},      {"A_FLAC"sv, 0xF1AC},         {"A_ALAC"sv, 0x6C61},
    {"A_MPEG/L1"sv, 0x0050}, {"A_MPEG/L2"sv, 0x0050},  {"A_MPEG/L3"sv, 0x0055},
    {"A_PCM/INT/LIT"sv, 0x0001}, {"A_PCM/FLOAT/IEEE"sv, 0x0003},
};

struct NameEntry {
  std::string_view id, name;
};
constexpr NameEntry kNames[] = {
    {"V_MPEG4/ISO/AVC"sv, "h264"sv},     {"V_MPEGH/ISO/HEVC"sv, "hevc"sv},   {"V_AV1"sv, "av1"sv},
    {"V_VP8"sv, "vp8"sv},                {"V_VP9"sv, "vp9"sv},               {"V_MPEG4/ISO"sv, "mpeg4"sv},
    {"V_MPEG1"sv, "mpeg1video"sv},       {"V_MPEG2"sv, "mpeg2video"sv},      {"V_THEORA"sv, "theora"sv},
    {"V_MJPEG"sv, "mjpeg"sv},            {"V_PRORES"sv, "prores"sv},         {"V_FFV1"sv, "ffv1"sv},
    {"A_AAC"sv, "aac"sv},                {"A_AC3"sv, "ac3"sv},               {"A_EAC3"sv, "eac3"sv},
    {"A_DTS"sv, "dts"sv},                {"A_OPUS"sv, "opus"sv},             {"A_VORBIS"sv, "vorbis"sv},
    {"A_FLAC"sv, "flac"sv},              {"A_ALAC"sv, "alac"sv},             {"A_TRUEHD"sv, "truehd"sv},
    {"A_MPEG/L1"sv, "mp1"sv},            {"A_MPEG/L2"sv, "mp2"sv},           {"A_MPEG/L3"sv, "mp3"sv},
    {"S_TEXT/UTF8"sv, "subrip"sv},       {"S_TEXT/ASCII"sv, "text"sv},       {"S_TEXT/ASS"sv, "ass"sv},
    {"S_TEXT/SSA"sv, "ass"sv},           {"S_ASS"sv, "ass"sv},               {"S_SSA"sv, "ass"sv},
    {"S_TEXT/WEBVTT"sv, "webvtt"sv},     {"D_WEBVTT"sv, "webvtt"sv},         {"S_VOBSUB"sv, "dvd_subtitle"sv},
    {"S_HDMV/PGS"sv, "hdmv_pgs_subtitle"sv}, {"S_HDMV/TEXTST"sv, "hdmv_text_subtitle"sv},
    {"S_DVBSUB"sv, "dvb_subtitle"sv},
};

// PCM ids name the byte order and kind; the sample format also needs the bit depth.
std::string PcmName(std::string_view codecId, uint64_t bitDepth) {
  // For float PCM, any depth other than 64 gives f32le, including a depth of 0.
  if (codecId == "A_PCM/FLOAT/IEEE") return bitDepth == 64 ? "pcm_f64le" : "pcm_f32le";
  const bool little = codecId == "A_PCM/INT/LIT";
  if (!little && codecId != "A_PCM/INT/BIG") return "";
  // 8-bit integer PCM is named unsigned whatever its byte order. For example, "A_PCM/INT/BIG" at
  // 24 bits gives "pcm_s24be", and at 12 bits gives an empty name.
  if (bitDepth == 8) return "pcm_u8";
  if (bitDepth != 16 && bitDepth != 24 && bitDepth != 32) return "";
  return "pcm_s" + std::to_string(bitDepth) + (little ? "le" : "be");
}

}  // namespace

std::string MatroskaCodecName(std::string_view codecId, uint64_t bitDepth) {
  // PCM ids never fall through to kNames, so an unsupported depth yields an empty name.
  if (codecId.starts_with("A_PCM/")) return PcmName(codecId, bitDepth);
  for (const NameEntry& e : kNames)
    if (IdMatches(codecId, e.id)) return std::string(e.name);
  return {};
}

std::string_view MatroskaVideoFourCC(std::string_view codecId) {
  for (const VideoEntry& e : kVideo)
    if (IdMatches(codecId, e.id)) return e.fourCC;
  return {};
}

uint16_t MatroskaAudioTag(std::string_view codecId) {
  for (const AudioEntry& e : kAudio)
    if (IdMatches(codecId, e.id)) return e.tag;
  return 0;
}

}  // namespace mv
