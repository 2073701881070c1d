#pragma once
// The steps that gather the inventory into the lists of SystemInfo, one kind after the other, each
// filling CurrentCodec() and appending a copy of it.
#include <string>

#include "inventory/CodecInfo.h"
#include "sys/CodecManagers.h"

namespace mv {

// The video, audio and filter steps, and the media object step. Without codec managers installed
// they find nothing.
void GatherCodecsAndFilters();
void GatherMediaObjects();

// Empties the texts of CurrentCodec() and clears its disabled flag.
void ResetCurrent();

// Fills the version and company of CurrentCodec(), an entry of kind, from the version resource of
// its file, and for a video codec also the name. -1 when it names no file, else 0.
int ReadVersionInfo(sys::CodecManagers& managers, CodecKind kind);

// The audio step: one entry per format tag of each driver, PCM once, then the driver cache's aliases
// and files.
void GatherAudioCodecs(sys::CodecManagers& managers);

// "<folder>/<text>" for a driver text without a folder, the text itself when it has one.
std::string DriverFilePath(sys::CodecManagers& managers, const std::string& text);

}  // namespace mv
