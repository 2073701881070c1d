#pragma once
// Values of a listed stream that the script outputs, the details lines and the list's columns
// derive alike from its fields.
#include <cstdint>
#include <string>

#include "core/StreamList.h"

namespace mv {

// "PQ" for the SMPTE ST 2084 transfer, "HLG" for ARIB STD-B67; empty for any other (no HDR known).
const char* HdrName(const MediaStream& stream);

// A value in thousandths with three decimals: 23976 -> "23.976"; empty for 0.
std::string ThousandthsText(uint64_t milli);

// The display aspect as "num:den" where the stream states one; empty otherwise.
std::string DisplayAspectText(const MediaStream& stream);

// The stream's best short name for its coding: the short name, else the container's tag, else the
// codec database's name.
const std::string& CodecShortName(const MediaStream& stream);

}  // namespace mv
