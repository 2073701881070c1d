#pragma once
// Matroska codec ids ("V_MPEG4/ISO/AVC", "A_AAC/MPEG4/LC") as the record's video FourCC and audio
// format tag, the names the codec database knows them by.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// The FourCC of a video codec id; empty for ids that carry theirs in the codec private data
// (V_MS/VFW/FOURCC, V_PRORES) and for ids not known.
std::string_view MatroskaVideoFourCC(std::string_view codecId);

// The format tag of an audio codec id; 0 for A_MS/ACM (the tag is in the codec private data) and
// for ids without a tag (TrueHD, big-endian PCM, unknown ones).
uint16_t MatroskaAudioTag(std::string_view codecId);

// The coding's short common name ("h264", "opus", "subrip", "pcm_s24le"); bitDepth names the PCM
// sample format. Empty for ids not known and for those that carry their coding in the private data.
std::string MatroskaCodecName(std::string_view codecId, uint64_t bitDepth);

}  // namespace mv
