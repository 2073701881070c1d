#pragma once
// The debug dump of a file's head and tail, written beside it as "<path>.hdr".
#include <cstdint>
#include <optional>
#include <string>

#include "core/MediaSource.h"
#include "text/TextMessage.h"

namespace mv {

// True for a path that names a dump: such files get no dump of their own and no playback test.
bool IsHeaderDumpPath(const std::string& path8);

// Writes the first span bytes of the file, then its last span bytes if it has at least span, to
// path8 + ".hdr". Returns the message for the user when the dump could not be written.
std::optional<TextMessage> WriteHeaderDump(MediaSource& source, const std::string& path8, uint32_t span);

}  // namespace mv
