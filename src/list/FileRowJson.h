#pragma once
// A file's row as a JSON object: the full export layout's fields, keyed by their English names.
#include <string>

#include "list/FileRow.h"

namespace mv {

// One line of JSON without its line end: texts as strings, numbers as numbers, the DRM mark as true or
// false, and null for a value the file does not have (an absent stream, an empty text, a zero measure).
// After "Duration (s)" comes "Duration (ms)", the play time in milliseconds where the reader knew it
// (null otherwise), which the export's layout does not have; then the file's streams, chapters, tags
// and attachments (see StreamListJsonMembers). A supported flag is the answer as a number (1, 0, 2 for
// not tested) whenever a stream's coding was asked about, null when there was nothing to ask.
std::string FileRowJson(const FileRow& row);

// The object given for a path that could not be analysed: {"File": path, "Error": reason}.
std::string FailureJson(std::string_view path, std::string_view reason);

}  // namespace mv
