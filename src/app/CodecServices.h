#pragma once
#include "sys/CodecChecks.h"
#include "sys/MediaFramework.h"

namespace mv {

// Lets GStreamer answer the codec inventory, leaving out what the user disabled on the codecs page,
// and returns the codec checks it answers the same way, for the analysis. GStreamer's module is
// loaded only when a check asks about a code the kept answers of earlier runs do not hold, or when
// the inventory is first asked.
sys::CodecChecks& InstallCodecServices();

// The decoders the playback test must not use: those the user disabled, and those that take the
// coding of a disabled video codec (a disabled codec cannot come back through the playback test).
sys::DecoderFilter DecodersLeftOutOfPlayback();

}  // namespace mv
