#pragma once
// Reading the blocks of a media file that the header readers look at.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sys/File.h"
#include "sys/WidePath.h"

namespace mv {

// Opens path into file and reads up to maxBytes from its start into out. False, with ErrorText set to
// language text 7, when the file cannot be opened or gives no bytes. The file stays open for
// readers that look further.
bool ReadFileHead(sys::File& file, const sys::WidePath& path, size_t maxBytes, std::vector<uint8_t>& out);

// The same for readers that need nothing more of the file: it is closed before returning.
bool ReadFileHead(const sys::WidePath& path, size_t maxBytes, std::vector<uint8_t>& out);

// Reads the last maxBytes of an open file (all of it when it is shorter) into out; false when
// nothing could be read.
bool ReadFileTail(sys::File& file, size_t maxBytes, std::vector<uint8_t>& out);

}  // namespace mv
