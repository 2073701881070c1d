#pragma once
// The sync frame header of AC-3 (ATSC A/52) and E-AC-3 (A/52 Annex E), told apart by bsid.
#include "readers/AudioFrame.h"

namespace mv {

inline constexpr uint16_t kAc3FormatTag = 0x2000;
inline constexpr uint16_t kEac3FormatTag = 0xEAC3;
// The bytes of a frame's start that hold the fields an AC-3 header states.
inline constexpr size_t kAc3HeaderBytes = 8;

// An E-AC-3 dependent substream frame carries no samples of its own (frame.samples 0): it extends
// the independent frame before it; nor does the independent frame of a further program
// (substreamid not 0), which covers the same time as the first program's. The channels of an independent frame are those of its whole
// program: its own and the ones the dependent substream frames after it in bytes add (7.1 is a 5.1
// substream and a dependent one with the rear pair). E-AC-3 states no bit rate (frame.bitRate 0).
bool ParseAc3Frame(ByteView bytes, AudioFrame& frame);

// Whether bytes start with the sync word of an AC-3 or E-AC-3 frame, whatever the header holds.
bool StartsWithAc3Sync(ByteView bytes);

// The channels of an E-AC-3 program as an ISO file's dec3 box states them: the independent
// substream's coding mode and LFE, and chan_loc, the locations its dependent substreams add (bit 0,
// the least significant: Lc/Rc, then Lrs/Rrs, Cs, Ts, Lsd/Rsd, Lw/Rw, Lvh/Rvh, Cvh, LFE2).
uint16_t Eac3ProgramChannels(uint32_t acmod, bool lfe, uint32_t chanLoc);

}  // namespace mv
