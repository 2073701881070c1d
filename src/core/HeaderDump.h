#pragma once
// The debug dump of a file's head and tail, written beside it as "<path>.hdr".
#include <cstdint>
#include <string>

#include "sys/File.h"

namespace mv {

// Head bytes of the dump for a container type (the tail has as many).
size_t HeaderDumpSpan(uint8_t containerType);

// Writes the first h bytes of file, then its last h bytes if it has at least h, to path8 + ".hdr".
// Failures are shown (language text 18 or 0) and the analysis goes on.
void WriteHeaderDump(sys::File& file, const std::string& path8, uint8_t containerType);

}  // namespace mv
