#pragma once
// The play time of an MPEG program or video elementary stream from the time stamps at its two ends:
// the first and last presentation time stamps of a program stream's packets, or the first and last
// group-of-pictures time codes of an elementary stream.
#include <cstdint>
#include <optional>

#include "core/ByteView.h"

namespace mv {

// Seconds from the earliest time stamp in head to the end of the last one in tail (head and tail may
// be the same bytes for a short file). frameRateMilli (0: unknown) adds the last frame's length and
// counts the pictures after the last time code. nullopt when the two ends give no time stamps.
std::optional<double> MpegPlaySeconds(ByteView head, ByteView tail, uint32_t frameRateMilli);

}  // namespace mv
