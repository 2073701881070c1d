#pragma once
// The reading common to elementary audio files made of frames that each start with a sync word
// (MPEG audio, ADTS, AC-3, E-AC-3, DTS): the first frame a following frame confirms, a bounded walk
// over the frames of one window, and the stream's totals from it.
#include <cstddef>
#include <cstdint>

#include "core/ContainerReader.h"
#include "readers/AudioFrame.h"

namespace mv {

// What a stream's first frame may state about the whole stream (a VBR header); zero: nothing.
struct StreamTotals {
  uint32_t frames = 0;  // frames after the first
  uint32_t bytes = 0;
  bool variable = false;
};

struct FrameStreamFormat {
  AudioFrameParser parse;
  // Frames after the first that must follow it, each where the one before ends, of the same kind.
  int confirmations = 1;
  // How far from where the audio starts a first frame is looked for (garbage, a false sync).
  size_t searchBytes = 0;
  // The stream may be followed by ID3v1, APEv2 or Lyrics3 tags (one more, small tail read).
  bool trailingTags = false;
  // Whether bytes start with the format's sync word, whatever the header after it holds; may be null.
  // A probe that finds it where the audio starts takes a first frame a later one resynchronises on.
  bool (*startsWithSync)(ByteView bytes) = nullptr;
  // Reads a VBR header from the first frame's bytes; may be null.
  StreamTotals (*firstFrameTotals)(ByteView frameBytes, const AudioFrame& frame) = nullptr;
};

// The offset of the first frame within searchBytes of the start of bytes that format.confirmations
// frames follow; false when there is none. first is that frame.
bool FindConfirmedFrame(ByteView bytes, const FrameStreamFormat& format, size_t& offset, AudioFrame& first);

// A probe: a confirmed frame at the start of head, or at the end of an ID3v2 tag there; or, where the
// format's sync word stands there on a damaged header, a confirmed frame within searchBytes of it.
bool HeadStartsWithFrames(ByteView head, const FrameStreamFormat& format);

// Reads the file as one stream of such frames into audio slot 0. Codes: 0 done; -1 no confirmed
// frame where the audio starts.
ReadResult ReadFrameStream(ReaderContext& context, MovieInfo& info, const FrameStreamFormat& format);

}  // namespace mv
