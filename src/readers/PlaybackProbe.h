#pragma once
// Asks the system's media framework about a file: whether it plays (the "supported" test, which can
// also name the codecs from the decoders it links) and, for files no reader of ours recognises,
// what their streams are.
#include <string>

#include "core/ContainerReader.h"
#include "sys/MediaFramework.h"
#include "sys/WidePath.h"

namespace mv {

struct PlaybackProbe {
  sys::MediaFramework* framework = nullptr;  // null: nothing can be asked
  sys::DecoderFilter skipDecoder;            // decoders left out (disabled on the codecs page); may be empty
};

// Builds a playback pipeline for the file. 0 when the system can play it, fully or in part: then the
// video flag and the first audio slot's flag are set to 1 for decoded streams, audioOnly tells whether
// no video stream reached a decoder and, with nameCodecs, the decoders name the codecs (the video's
// FourCC or decoder name, one audio slot per decoded audio stream). -1 otherwise, with the
// framework's reason.
int TestPlayback(const PlaybackProbe& probe, const sys::WidePath& path, MovieInfo& info, bool nameCodecs,
                 std::string& reason);

// The reader for files only the media framework recognises: picture size, frame rate, lengths and
// the audio streams' format tags, rates and channels. A file its type detection named (fast analyse)
// is described from that alone. Codes: 0 done, -1 with the framework's reason.
ReadResult GetDirectShowInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
