#pragma once
// The per-file flow: recognise the container, read its headers, derive the rest, add a row.
#include <cstdint>

#include "core/MovieInfo.h"
#include "sys/WidePath.h"

namespace mv {

enum AnalyseResult { kRowAdded = 0, kNoMemory = 1, kNotRecognised = 2 };

// Analyses one file and adds its row (see AnalyseResult). saveHeader asks for the header dump.
int AnalyseFile(const sys::WidePath& path, bool saveHeader);

// Opens the file, stores its size and date in the current record, recognises the container from its
// first 128 bytes (asking the playback probe about files without a signature) and writes the header
// dump when asked. Returns the container type, 255 when the file cannot be used.
uint8_t SniffContainer(const sys::WidePath& path, bool saveHeader);

// The container type the signature scan finds in the first bytes of a file (255: none). bytes may
// be shorter than 128; missing bytes count as zero.
uint8_t ScanSignature(const unsigned char* bytes, size_t count);

// Analyses every file of folder whose extension is in the extension list, then (when recursive) its
// subfolders, depth first. A folder is entered at most once per scan, however it is reached.
void ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader);

// The row's icon index for a finished record.
int ChooseRowIcon(const MovieInfo& info, bool fastScanChecked);

}  // namespace mv
