/*
 * Plugs the ADTS header parser into the shared frame-stream reader and probes through kAdts: one
 * confirming frame and a 4096-byte search limit.
 */
#include "readers/AdtsReader.h"

#include "readers/AdtsHeader.h"
#include "readers/AudioTags.h"
#include "readers/FrameStream.h"

namespace mv {
namespace {

constexpr FrameStreamFormat kAdts = {.parse = &ParseAdtsFrame, .confirmations = 1, .searchBytes = 4096};

}  // namespace

ReadResult GetAdtsInfo(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kAdts); }
bool ProbeAdtsAfterId3v2(ByteView head) { return Id3v2TagSize(head) != 0 && HeadStartsWithFrames(head, kAdts); }
bool ProbeAdtsFrames(ByteView head) { return HeadStartsWithFrames(head, kAdts); }

}  // namespace mv
