#pragma once
// Disabling and enabling an installed codec or filter by a ':' in front of the data it is
// registered by, and asking whether one carries that marker now.
#include <string>
#include <string_view>
#include <vector>

#include "inventory/CodecInfo.h"

namespace mv {

// Puts the marker in front of the registration of the entry with this id (the codecs page's row
// caption). A video codec whose driver text is marked already stays as it is; a filter's class
// description and a media object's get one more ':' each time. Audio entries have no marker.
void DisableCodecEntry(CodecKind kind, std::string_view id);
// Takes one marker away again.
void EnableCodecEntry(CodecKind kind, std::string_view id);

// Whether the registration carries the marker at this moment: the decoder for a FourCC, an element
// of the filter category. The codec checks and the playback test leave such entries out.
bool IsVideoCodecDisabled(std::string_view fourCC);
// The FourCCs whose video codec carries the marker now.
std::vector<std::string> DisabledVideoCodecs();
bool IsFilterDisabled(std::string_view id);

}  // namespace mv
