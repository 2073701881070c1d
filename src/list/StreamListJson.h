#pragma once
// A file's streams, chapters, tags and attachments as the members the JSON output adds after the
// export's fields.
#include <string>

#include "core/StreamList.h"

namespace mv {

// ,"Streams":[...],"Chapters":[...],"Tags":{...},"Attachments":n,"Cover art":b – with its leading
// comma, to follow other members. Each stream is an object in container order with the members that
// apply to its kind; an unknown value is null, and "Playable" is null while the media framework was
// not asked. Without a list (null), every member is null.
std::string StreamListJsonMembers(const StreamList* list);

}  // namespace mv
