#pragma once
// The MPEG transport stream reader: 188-byte packets (broadcast .ts) and 192-byte packets with a
// time code before each (M2TS of cameras and discs).
#include "core/ContainerReader.h"

namespace mv {

// True when the head holds sync bytes at three packet starts in a row, of either packet size.
bool ProbeTransportStream(ByteView head);

// Fills the record from the PMTs of every program and the first bytes of each of their streams in the
// head window (sequence header or SPS, first audio frame; for a stream the head holds none of, its
// first bytes in the tail window), and the play time from the first PCR in the head and the last in
// the file's last 256 KiB (PTS where the program has no PCR). Private data that no descriptor names
// counts as audio when its bytes are frames of an audio coding. Sync lost midway is found again. Codes: 0 done; -1 the file gives no bytes or is not a transport stream;
// -2 no PMT in the head window (what was found is kept).
ReadResult GetTsInfo(ReaderContext& context, MovieInfo& info);

// The bytes at the file's end where the last PCR is looked for.
inline constexpr uint32_t kTsTailWindow = 256 * 1024;

}  // namespace mv
