#include "readers/MatroskaCodecs.h"

namespace mv {
namespace {

using namespace std::string_view_literals;

// A codec id matches an entry equal to it or followed by "/" and a profile ("A_AAC/MPEG4/LC").
bool IdMatches(std::string_view codecId, std::string_view entry) {
  return codecId == entry || (codecId.starts_with(entry) && codecId[entry.size()] == '/');
}

struct VideoEntry {
  std::string_view id, fourCC;
};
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
constexpr AudioEntry kAudio[] = {
    {"A_AAC"sv, 0x00FF},  {"A_AC3"sv, 0x2000},         {"A_EAC3"sv, 0xEAC3},         {"A_DTS"sv, 0x2001},
    {"A_OPUS"sv, 0x704F}, {"A_VORBIS"sv, 0x674F},      {"A_FLAC"sv, 0xF1AC},         {"A_ALAC"sv, 0x6C61},
    {"A_MPEG/L1"sv, 0x0050}, {"A_MPEG/L2"sv, 0x0050},  {"A_MPEG/L3"sv, 0x0055},
    {"A_PCM/INT/LIT"sv, 0x0001}, {"A_PCM/FLOAT/IEEE"sv, 0x0003},
};

}  // namespace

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
