#pragma once
// Whether this machine decodes each stream of a file: the streams' codings are put to the media
// framework, without the file, and each answer goes to the stream's playback.
#include "core/StreamList.h"
#include "sys/MediaFramework.h"

namespace mv {

// Asks about the video, audio and subtitle streams (data streams stay not asked), leaving out the
// decoders skipDecoder names. A framework that cannot answer leaves every stream not asked.
void FindStreamDecoders(sys::MediaFramework& framework, const sys::DecoderFilter& skipDecoder, StreamList& streams);

}  // namespace mv
