#pragma once
// A file's streams as semicolon-separated lines, one per stream, for spreadsheets: the fields are
// quoted and separated as the export's, the header is in English whatever the language, as the
// JSON keys are.
#include <string>

#include "list/FileRow.h"

namespace mv {

// The header line, CR LF ended: File;Stream index;Kind;Codec;... (see kStreamCsvFields).
std::string StreamCsvHeaderLine();

// One CR LF ended line per stream of the row, in container order; none for a row without streams.
// Stream index counts from 0 in that order. Flags are 1 or 0; "Playable" is empty while the media
// framework was not asked; a value that is not known (a zero measure, an empty text) is empty.
std::string StreamCsvLines(const FileRow& row);

}  // namespace mv
