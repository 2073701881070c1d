#pragma once
// Which installed GStreamer decoder takes a video FourCC or a WAVE audio format tag. The RIFF library
// (the mapping GStreamer's AVI and WAV demuxers use) turns the code into caps; the decoder of highest
// rank whose sink accepts them, and that the caller does not skip, is the answer. Raw codings need no
// decoder. Answers are kept, so each code costs one search per run; the decoder list itself is read
// once, on the first question that the answers of earlier runs (see KeepDecoderAnswersIn) do not
// hold, and GStreamer is started only then.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mv::sys::gst {

struct DecoderMatch {
  bool raw = false;         // uncompressed: plays without a decoder (element and file stay empty)
  std::string element;      // the decoder's element name ("avdec_h264")
  std::string file;         // the plugin file that holds it
  std::string codingName;   // audio: the RIFF library's name of the tag's coding
};

// True for a decoder (by element name) that must not be the answer: one the user disabled.
using SkipDecoder = std::function<bool(std::string_view element)>;

// Nothing when no decoder (but a skipped one) takes the coding, or when GStreamer cannot start.
// Starts GStreamer.
std::optional<DecoderMatch> VideoDecoderFor(uint32_t fourcc, const SkipDecoder& skip = {});
std::optional<DecoderMatch> AudioDecoderFor(uint16_t tag, const SkipDecoder& skip = {});

// Whether the decoder (by element name) is one of those that take the FourCC's coding.
bool DecodesFourCC(std::string_view element, uint32_t fourcc);

// Keeps the answers between runs in this file (see GstDecoderCache.h); called before the first
// question. Without it nothing is kept.
void KeepDecoderAnswersIn(std::string path);

}  // namespace mv::sys::gst
