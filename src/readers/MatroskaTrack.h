#pragma once
// A Matroska TrackEntry: what the record takes of it, and the stream it lists with its language,
// name, flags, colour and projection.
#include <cstdint>
#include <string_view>

#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

inline constexpr uint64_t kMatroskaTrackVideo = 1, kMatroskaTrackAudio = 2, kMatroskaTrackSubtitle = 0x11;
inline constexpr uint64_t kMatroskaDisplayPixels = 0, kMatroskaDisplayAspect = 3;

// Views into the bytes of the entry, which must outlive it.
struct MatroskaTrack {
  uint64_t type = 0;
  uint64_t number = 0;
  uint64_t uid = 0;
  std::string_view codecId;
  ByteView codecPrivate;
  uint64_t defaultDuration = 0;  // ns per frame
  uint64_t pixelWidth = 0, pixelHeight = 0, displayWidth = 0, displayHeight = 0;
  uint64_t displayUnit = kMatroskaDisplayPixels;
  double samplingFrequency = 0, outputSamplingFrequency = 0;
  uint64_t channels = 1;  // the format's default
  uint64_t bitDepth = 0;

  std::string_view language;  // empty when not stated: "eng", unless LanguageBCP47 takes its place
  std::string_view languageBcp47;
  std::string_view name;
  bool flagDefault = true, flagForced = false;  // the format's defaults
  // Colour: H.273 code points, 2 (unspecified) unless stated; bits per channel, 0 unless stated.
  uint64_t matrix = 2, transfer = 2, primaries = 2, bitsPerChannel = 0;
  // Projection: rectangular (0) unless stated, and its pose in degrees.
  uint64_t projectionType = 0;
  double poseYaw = 0, posePitch = 0, poseRoll = 0;
};

MatroskaTrack ParseMatroskaTrackEntry(ByteView entry);

// Adds the track's stream to list, in the kind its type names (video, audio, subtitle, else data),
// and returns it.
const MediaStream& ListMatroskaTrack(const MatroskaTrack& track, StreamList& list);

}  // namespace mv
