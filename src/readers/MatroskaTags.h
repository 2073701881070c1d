#pragma once
// What a Matroska file's Tags and Attachments say: the statistics mkvmerge writes for every track
// (its bit rate and byte count, "BPS" and "NUMBER_OF_BYTES", which the container states nowhere
// else), the tags of the whole file, and the files attached.
#include <cstdint>
#include <vector>

#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

struct TrackStatistics {
  uint64_t trackUid = 0;
  uint64_t bitsPerSecond = 0;  // 0: not stated
  uint64_t bytes = 0;          // 0: not stated
};

// The statistics of each track a Tag targets by its TrackUID, from the body of a Tags element.
std::vector<TrackStatistics> ReadTrackStatistics(ByteView tags);

// The tags of the whole file (a Tag whose Targets name no track, edition, chapter or attachment) into
// list, under the common lower-case keys ("TITLE" -> "title", "DATE_RELEASED" -> "date").
void ReadFileTags(ByteView tags, StreamList& list);

// Counts the AttachedFiles of an Attachments element's body (as far as a window holds it) in list,
// and marks cover art: an image whose file name starts with "cover".
void ReadAttachments(ByteView attachments, StreamList& list);

}  // namespace mv
