#pragma once
// The settings store as readable text, one key per section:
//
//   [HKEY_LOCAL_MACHINE\Software\Morvelin]
//   @=sz:"/usr/share/morvelin"
//   "ChScanRec"=dword:00000001
//   "Marker"=hex:01,00,ff
//
// "@" is the key's default value. In key names and quoted texts a byte that is a control character,
// "%", a double quote, or not part of valid UTF-8 is written as %HH; all else stands as it is.
// Lines starting with ";" are comments.
#include <string>
#include <string_view>

#include "sys/MemoryRegistry.h"

namespace mv::sys {

std::string WriteRegistryText(const MemoryRegistry& registry);

// Replaces the contents of registry with the text's. On a line it cannot read it stops, leaves the
// registry empty and returns false with the line's number and what is wrong in *problem.
bool ReadRegistryText(std::string_view text, MemoryRegistry& registry, std::string* problem);

}  // namespace mv::sys
