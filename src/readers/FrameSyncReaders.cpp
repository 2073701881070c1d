#include "readers/FrameSyncReaders.h"

#include "readers/Ac3Header.h"
#include "readers/AdtsHeader.h"
#include "readers/AudioTags.h"
#include "readers/DtsHeader.h"
#include "readers/FrameStream.h"

namespace mv {
namespace {

// One following frame confirms a sync: these sync words are longer or rarer than MPEG audio's, and
// a false one, or a first frame whose header is damaged, inside the first 4 KiB is passed over.
constexpr size_t kSearchBytes = 4096;
constexpr FrameStreamFormat kAdts = {
    .parse = &ParseAdtsFrame, .confirmations = 1, .searchBytes = kSearchBytes, .startsWithSync = &StartsWithAdtsSync};
constexpr FrameStreamFormat kAc3 = {
    .parse = &ParseAc3Frame, .confirmations = 1, .searchBytes = kSearchBytes, .startsWithSync = &StartsWithAc3Sync};
constexpr FrameStreamFormat kDts = {
    .parse = &ParseDtsFrame, .confirmations = 1, .searchBytes = kSearchBytes, .startsWithSync = &StartsWithDtsSync};

bool AfterId3v2(ByteView head, const FrameStreamFormat& format) {
  return Id3v2TagSize(head) != 0 && HeadStartsWithFrames(head, format);
}

}  // namespace

ReadResult GetAdtsInfo(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kAdts); }
ReadResult GetAc3Info(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kAc3); }
ReadResult GetDtsInfo(ReaderContext& context, MovieInfo& info) { return ReadFrameStream(context, info, kDts); }

bool ProbeAdtsAfterId3v2(ByteView head) { return AfterId3v2(head, kAdts); }
bool ProbeAc3AfterId3v2(ByteView head) { return AfterId3v2(head, kAc3); }
bool ProbeDtsAfterId3v2(ByteView head) { return AfterId3v2(head, kDts); }

bool ProbeAdtsFrames(ByteView head) { return HeadStartsWithFrames(head, kAdts); }
bool ProbeAc3Frames(ByteView head) { return HeadStartsWithFrames(head, kAc3); }
bool ProbeDtsFrames(ByteView head) { return HeadStartsWithFrames(head, kDts); }

}  // namespace mv
