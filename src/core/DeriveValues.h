#pragma once
// The step after a container reader: checks and names the codecs, fills the values the headers did
// not state from those they did, and rates the file's quality.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MovieInfo.h"
#include "core/QualityThresholds.h"
#include "sys/CodecChecks.h"

namespace mv {

// Completes a record. Fields are written only while still zero or empty, except the audio total, the
// quality, an implausible single audio duration, and the audio durations taken from the video when
// the first is unknown. checks answers whether the codecs not yet known to play have a decoder here
// (null: none has); quality and videoScoreDivisor: see QualityRating.
void DeriveValues(MovieInfo& m, sys::CodecChecks* checks, const QualityThresholds& quality,
                  uint8_t videoScoreDivisor = 1);

// A record's quality in per cent, from the weights and ranges of the thresholds. The video bit rate's
// share is divided by videoScoreDivisor (0 counts as 1): the container's older codings need more
// bits for the same picture.
uint16_t QualityRating(const MovieInfo& m, const QualityThresholds& thresholds, uint8_t videoScoreDivisor = 1);

// The text of an aspect ratio given x 100: the name of its range ("4:3" ...) or "1.05:1"; at most
// 7 characters.
std::string AspectText(uint16_t ratio100);

// The widest range's name comes from the language file (cut to 7 characters); "2.21:1" until set.
void SetWidestAspectLabel(std::string_view text);
void ResetAspectLabelForTests();

}  // namespace mv
