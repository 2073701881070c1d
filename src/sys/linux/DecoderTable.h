#pragma once
// Which installed GStreamer decoder takes a video FourCC or a WAVE audio format tag: the decoder of
// highest rank whose sink accepts the code's coding, and that the caller does not skip. Raw codings
// need no decoder. Answers are kept, so each code costs one search per run; a code that the answers
// of earlier runs (see KeepDecoderAnswersIn) hold costs none, and GStreamer (the framework's module,
// see DescribeDecodersWith) is loaded only for a code they do not hold.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sys/linux/FrameworkModule.h"

namespace mv::sys {

struct DecoderMatch {
  bool raw = false;         // uncompressed: plays without a decoder (element and file stay empty)
  std::string element;      // the decoder's element name ("avdec_h264")
  std::string file;         // the plugin file that holds it
  std::string codingName;   // audio: the RIFF library's name of the tag's coding
};

// True for a decoder (by element name) that must not be the answer: one the user disabled.
using SkipDecoder = std::function<bool(std::string_view element)>;

// Nothing when no decoder (but a skipped one) takes the coding, or when GStreamer cannot answer.
std::optional<DecoderMatch> VideoDecoderFor(uint32_t fourcc, const SkipDecoder& skip = {});
std::optional<DecoderMatch> AudioDecoderFor(uint16_t tag, const SkipDecoder& skip = {});

// Whether the decoder (by element name) is one of those that take the FourCC's coding.
bool DecodesFourCC(std::string_view element, uint32_t fourcc);

// Keeps the answers between runs in this file (see DecoderCache.h); called before the first
// question. Without it nothing is kept.
void KeepDecoderAnswersIn(std::string path);

// Where a code no kept answer holds is looked up: the module the source gives (loaded then), or
// nowhere when it gives none. Called before the first question; without it nothing is looked up.
void DescribeDecodersWith(FrameworkModuleSource source);

}  // namespace mv::sys
