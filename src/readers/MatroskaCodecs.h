#pragma once
// Matroska codec ids ("V_MPEG4/ISO/AVC", "A_AAC/MPEG4/LC") as the record's video FourCC and audio
// format tag, the names the codec database knows them by.
#include <cstdint>
#include <string_view>

namespace mv {

// The FourCC of a video codec id; empty for ids that carry theirs in the codec private data
// (V_MS/VFW/FOURCC, V_PRORES) and for ids not known.
std::string_view MatroskaVideoFourCC(std::string_view codecId);

// The format tag of an audio codec id; 0 for A_MS/ACM (the tag is in the codec private data) and
// for ids without a tag (TrueHD, big-endian PCM, unknown ones).
uint16_t MatroskaAudioTag(std::string_view codecId);

}  // namespace mv
