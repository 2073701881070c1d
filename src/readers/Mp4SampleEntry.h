#pragma once
// Sample entries of ISO base media files: the coding of a track and its picture or sound format.
#include "core/ByteView.h"
#include "readers/Mp4Track.h"

namespace mv {

// Reads a video sample entry (VisualSampleEntry, QuickTime video description) and its coding's
// configuration (avcC, hvcC, av1C, vpcC) and colour (colr) into track. entry starts at the entry's
// size field.
void ReadVideoSampleEntry(ByteView entry, Mp4Track& track);

// Reads an audio sample entry (AudioSampleEntry, QuickTime sound description versions 0 to 2) and
// the coding's configuration box (esds, dOps, dac3, dec3, dfLa, alac) into track.
void ReadAudioSampleEntry(ByteView entry, Mp4Track& track);

// The code of another track's sample entry (tx3g, wvtt, tmcd, ...).
void ReadSampleEntryCode(ByteView entry, Mp4Track& track);

}  // namespace mv
