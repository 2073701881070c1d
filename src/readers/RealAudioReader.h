#pragma once
// The reader of bare RealAudio files (.ra): one audio stream behind a RealAudio header of version 3,
// 4 or 5, with no RealMedia chunks around it.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the header: codec, channels, rate, bit rate and, from the data's size, the
// play time. Codes: 0 done; -1 the header is of an unknown version or cut short.
ReadResult GetRealAudioInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
