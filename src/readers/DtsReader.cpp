/*
 * Hands DTS streams to the shared frame-stream reader with ParseDtsFrame as the parser, and probes
 * for frames at the start or right after an ID3v2 tag.
 */
#include "readers/DtsReader.h"

#include "readers/DtsHeader.h"
#include "readers/AudioTags.h"
#include "readers/FrameStream.h"

namespace mv {
namespace {

constexpr FrameStreamFormat kDts = {.parse = &ParseDtsFrame, .confirmations = 1, .searchBytes = 4096};

}  // namespace

ReadResult GetDtsInfo(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kDts); }
bool ProbeDtsAfterId3v2(ByteView head) { return Id3v2TagSize(head) != 0 && HeadStartsWithFrames(head, kDts); }
bool ProbeDtsFrames(ByteView head) { return HeadStartsWithFrames(head, kDts); }

}  // namespace mv
