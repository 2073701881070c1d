#pragma once
// The details lines of a file's stream list: one per stream, in container order, and one for its
// chapters and tags where it has any. The formats are language texts 51 to 54 (a stream), 35
// (chapters and tags); what a line says of its stream is joined with commas from the values it has.
#include <string>
#include <vector>

#include "core/StreamList.h"

namespace mv {

// The lines for a stream list; none for null.
std::vector<std::string> StreamDetailsLines(const StreamList* streams);

}  // namespace mv
