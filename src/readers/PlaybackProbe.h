#pragma once
// Asks the system's media framework about a file: whether it plays (the "supported" test, which can
// also name the codecs from the decoders it links) and, for files no reader of ours recognises,
// what their streams are.
#include "sys/MediaFramework.h"
#include "sys/WidePath.h"

namespace mv {

// Builds a playback pipeline for the file. 0 when the system can play it, fully or in part: then the
// video flag and the first audio slot's flag are set to 1 for decoded streams, audioOnly tells whether
// no video stream reached a decoder and, with nameCodecs, the decoders name the codecs (the video's
// FourCC or decoder name, one audio slot per decoded audio stream). -1 otherwise, with the
// framework's reason in ErrorText.
int TestPlayback(const sys::WidePath& path, bool nameCodecs);

// The reader for files only the media framework recognises: picture size, frame rate, lengths and
// the audio streams' format tags, rates and channels. 0 when done, -1 with the reason in ErrorText.
int GetDirectShowInfo(const sys::WidePath& path);

// Decoders the playback test leaves out (the entries disabled on the codecs page); empty: none.
void SetDisabledDecoders(sys::DecoderFilter isDisabled);

}  // namespace mv
