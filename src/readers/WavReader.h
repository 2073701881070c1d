#pragma once
// The WAV reader: RIFF WAVE files and their 64-bit forms RF64 and BW64, whatever coding their fmt
// chunk names (PCM, ADPCM, A-law, mu-law, MPEG audio, AC-3, DTS, WAVE_FORMAT_EXTENSIBLE ...).
#include "core/ContainerReader.h"

namespace mv {

// True when the head starts with a RIFF, RF64 or BW64 header of form type WAVE.
bool IsWavHead(ByteView head);

// Fills the record's one audio stream from the fmt, fact and data chunks (with ds64 for the 64-bit
// forms): tag, channels, rate, byte rate, data size, sample count and play time. Codes: 0 done (also
// for a fmt chunk without a data chunk: no play time then); -1 the file gives no bytes or no fmt chunk.
ReadResult GetWavInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
