#pragma once
// The step after a container reader: checks and names the codecs, fills the values the headers did
// not state from those they did, and rates the file's quality.
#include <cstdint>
#include <string_view>

namespace mv {

// Completes the current record. Fields are written only while still zero or empty, except the audio
// total, the quality, an implausible single audio duration, and the audio durations taken from the
// video when the first is unknown.
void DeriveValues();

// The current record's quality in per cent, from the weights and ranges of the "Quality" section of
// morvelin.ini in the user's configuration folder (read afresh on every call; defaults without it).
uint16_t QualityRating();

// The text of an aspect ratio given x 100: the name of its range ("4:3" ...) or "1.05:1"; at most
// 7 characters. Valid until the next call.
const char* AspectText(uint16_t ratio100);

// The widest range's name comes from the language file (cut to 7 characters); "2.21:1" until set.
void SetWidestAspectLabel(std::string_view text);
void ResetAspectLabelForTests();

}  // namespace mv
