#pragma once
#include "sys/MediaFramework.h"

namespace mv {

// Lets GStreamer answer the codec checks and the codec inventory, leaving out what the user disabled
// on the codecs page. GStreamer's module is loaded only when a check asks about a code the kept
// answers of earlier runs do not hold, or when the inventory is first asked.
void InstallCodecServices();

// The decoders the playback test must not use: those the user disabled, and those that take the
// coding of a disabled video codec (a disabled codec cannot come back through the playback test).
sys::DecoderFilter DecodersLeftOutOfPlayback();

}  // namespace mv
