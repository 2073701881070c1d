/*
 * Plugs the AC-3 and E-AC-3 header parser into the shared frame-stream reader and probes through
 * kAc3: one confirming frame and a 4096-byte search limit.
 */
#include "readers/Ac3Reader.h"

#include "readers/Ac3Header.h"
#include "readers/AudioTags.h"
#include "readers/FrameStream.h"

namespace mv {
namespace {

constexpr FrameStreamFormat kAc3 = {.parse = &ParseAc3Frame, .confirmations = 1, .searchBytes = 4096};

}  // namespace

ReadResult GetAc3Info(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kAc3); }
bool ProbeAc3AfterId3v2(ByteView head) { return Id3v2TagSize(head) != 0 && HeadStartsWithFrames(head, kAc3); }
bool ProbeAc3Frames(ByteView head) { return HeadStartsWithFrames(head, kAc3); }

}  // namespace mv
