#pragma once
// Disabling and enabling an installed codec or element. The user's choice is kept in the settings
// (one value per disabled entry below the settings key); the entry's registration, in the store of
// registrations, carries it as a ':' in front of the data it is registered by, which is how the
// inventory reads it back. Only video codecs and playback elements can be disabled: audio entries
// have no registration of their own, and the other elements take no part in the analysis.
#include <string>
#include <string_view>
#include <vector>

#include "inventory/CodecInfo.h"

namespace mv {

// Whether entries of kind can be disabled at all.
bool CanBeDisabled(CodecKind kind);

// Disables the registered entry with this id (the codecs page's row caption): keeps the choice and
// puts the marker in front of its registration. A video codec whose driver text is marked already
// stays as it is; a playback element's class description gets one more ':' each time. An entry
// that is not registered is left alone, and so are entries of the kinds that cannot be disabled.
void DisableCodecEntry(CodecKind kind, std::string_view id);
// Forgets the choice and takes one marker away again.
void EnableCodecEntry(CodecKind kind, std::string_view id);

// Whether the user disabled the decoder for a FourCC (matched without regard to case), or a
// playback element. The codec checks and the playback test leave such entries out.
bool IsVideoCodecDisabled(std::string_view fourCC);
// The FourCCs whose video codec the user disabled.
std::vector<std::string> DisabledVideoCodecs();
bool IsFilterDisabled(std::string_view id);

// Settings of earlier versions held the registrations themselves: takes their markers as the user's
// choices and removes the registrations from the settings store. Does nothing while the settings
// store also holds the registrations.
void MoveRegistrationsOutOfSettings();

}  // namespace mv
