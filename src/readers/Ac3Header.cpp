#include "readers/Ac3Header.h"

#include <bit>

#include "readers/BitCursor.h"
#include "readers/MpegTables.h"

namespace mv {
namespace {

constexpr uint32_t kLastAc3Bsid = 10;
constexpr uint32_t kLastEac3Bsid = 16;
constexpr uint32_t kAc3SamplesPerFrame = 1536;
constexpr uint32_t kDependentSubstream = 1;
// An independent substream has at most eight dependent substreams (substreamid is three bits).
constexpr int kMaxDependentSubstreams = 8;

// Loudspeaker locations as E-AC-3's custom channel map (chanmap) numbers them, from its most
// significant bit: a dependent substream's map says which locations it carries, replacing the
// independent substream's channels at the same place and adding the others.
enum Location : uint16_t {
  kLeft = 1u << 15, kCentre = 1u << 14, kRight = 1u << 13, kLeftSurround = 1u << 12, kRightSurround = 1u << 11,
  kCentreSurround = 1u << 8, kLfe = 1u << 0,
};
// The locations that stand for a pair of channels: Lc/Rc, Lrs/Rrs, Lsd/Rsd, Lw/Rw, Lvh/Rvh, Lts/Rts.
constexpr uint16_t kPairLocations = 1u << 10 | 1u << 9 | 1u << 6 | 1u << 5 | 1u << 4 | 1u << 2;

// The locations of an audio coding mode's full-band channels (1+1 counts as a left and a right).
uint16_t LocationsOf(uint32_t acmod) {
  static constexpr uint16_t kLocations[8] = {
      kLeft | kRight, kCentre, kLeft | kRight, kLeft | kCentre | kRight, kLeft | kRight | kCentreSurround,
      kLeft | kCentre | kRight | kCentreSurround, kLeft | kRight | kLeftSurround | kRightSurround,
      kLeft | kCentre | kRight | kLeftSurround | kRightSurround};
  return kLocations[acmod & 7];
}

uint16_t ChannelsAt(uint16_t locations) {
  return static_cast<uint16_t>(std::popcount(locations) + std::popcount(static_cast<uint16_t>(locations & kPairLocations)));
}

// n bits from bit p (0 = the most significant) of the header's first eight bytes.
uint32_t Bits(uint64_t word, unsigned p, unsigned n) { return static_cast<uint32_t>(word >> (64 - p - n)) & ((1u << n) - 1); }

bool ParseAc3(uint64_t w, AudioFrame& frame) {
  const uint32_t fscod = Bits(w, 32, 2);
  const uint32_t frmsizecod = Bits(w, 34, 6);
  const uint32_t kbps = Ac3Kbps(frmsizecod);
  if (fscod == 3 || kbps == 0) return false;
  frame.sampleRate = Ac3SampleRate(fscod);
  // 16-bit words per frame: two per kbit/s at 48 kHz, three at 32 kHz; at 44.1 kHz the rate does not
  // divide evenly, and the odd code of each pair has one word more.
  const uint32_t words = fscod == 0 ? kbps * 2 : fscod == 2 ? kbps * 3 : kbps * 320 / 147 + (frmsizecod & 1);
  frame.length = words * 2;
  frame.samples = kAc3SamplesPerFrame;
  frame.bitRate = kbps * 1000;
  const uint32_t acmod = Bits(w, 48, 3);
  unsigned p = 51;
  if ((acmod & 1) && acmod != 1) p += 2;  // cmixlev
  if (acmod & 4) p += 2;                   // surmixlev
  if (acmod == 2) p += 2;                  // dsurmod
  frame.channels = static_cast<uint16_t>(Ac3FullBandChannels(acmod) + Bits(w, p, 1));
  frame.formatTag = kAc3FormatTag;
  frame.kind = kAc3FormatTag << 4 | fscod;
  return true;
}

// The E-AC-3 header's fields up to the custom channel map, from the bit after the sync word.
struct Eac3Fields {
  uint32_t streamType = 0, substreamId = 0, frameBytes = 0, fscod = 0, fscod2OrBlocks = 0;
  uint16_t locations = 0;  // of the channels the substream carries, its LFE included
};

bool ReadEac3Fields(ByteView bytes, Eac3Fields& f) {
  BitCursor bits(bytes, 16);
  f.streamType = bits.U(2);
  f.substreamId = bits.U(3);
  f.frameBytes = (bits.U(11) + 1) * 2;
  f.fscod = bits.U(2);
  f.fscod2OrBlocks = bits.U(2);
  const uint32_t acmod = bits.U(3);
  const bool lfe = bits.Flag();
  f.locations = static_cast<uint16_t>(LocationsOf(acmod) | (lfe ? kLfe : 0));
  if (f.streamType == kDependentSubstream) {
    bits.Skip(5 + 5);                    // bsid, dialnorm
    if (bits.Flag()) bits.Skip(8);       // compr
    if (acmod == 0) {                    // the second mono channel's dialnorm and compr
      bits.Skip(5);
      if (bits.Flag()) bits.Skip(8);
    }
    if (bits.Flag()) f.locations = static_cast<uint16_t>(bits.U(16));  // chanmape, chanmap
  }
  return !bits.Overrun();
}

// The channels of the program whose independent substream frame starts bytes: its own and those
// that the dependent substream frames right after it add (one access unit's frames are consecutive).
uint16_t ProgramChannels(ByteView bytes, const Eac3Fields& independent) {
  uint16_t locations = independent.locations;
  size_t at = independent.frameBytes;
  Eac3Fields dependent;
  for (int i = 0; i < kMaxDependentSubstreams; ++i) {
    const ByteView next = bytes.From(at);
    if (next.Be16(0) != 0x0B77 || !ReadEac3Fields(next, dependent) || dependent.streamType != kDependentSubstream) break;
    locations |= dependent.locations;
    at += dependent.frameBytes;
  }
  return ChannelsAt(locations);
}

bool ParseEac3(ByteView bytes, AudioFrame& frame) {
  Eac3Fields f;
  if (!ReadEac3Fields(bytes, f)) return false;
  uint32_t blocks = 6;
  if (f.fscod == 3) {
    static constexpr uint32_t kReducedRates[3] = {24000, 22050, 16000};
    if (f.fscod2OrBlocks == 3) return false;
    frame.sampleRate = kReducedRates[f.fscod2OrBlocks];
  } else {
    static constexpr uint32_t kBlocks[4] = {1, 2, 3, 6};
    frame.sampleRate = Ac3SampleRate(f.fscod);
    blocks = kBlocks[f.fscod2OrBlocks];
  }
  frame.length = f.frameBytes;
  const bool dependent = f.streamType == kDependentSubstream;
  // The samples of the stream's time are those of the first program's independent frames: the other
  // programs and the dependent substreams cover the same time.
  frame.samples = dependent || f.substreamId != 0 ? 0 : 256 * blocks;
  frame.bitRate = 0;
  frame.channels = dependent ? ChannelsAt(f.locations) : ProgramChannels(bytes, f);
  frame.formatTag = kEac3FormatTag;
  frame.kind = uint32_t{kEac3FormatTag} << 4 | f.fscod;
  return true;
}

}  // namespace

uint16_t Eac3ProgramChannels(uint32_t acmod, bool lfe, uint32_t chanLoc) {
  // chan_loc's bits in the custom channel map's places: 10, 9, 8, 7, 6, 5, 4, 3 and 1.
  static constexpr uint16_t kChanLocPlaces[9] = {1u << 10, 1u << 9, 1u << 8, 1u << 7, 1u << 6,
                                                 1u << 5,  1u << 4, 1u << 3, 1u << 1};
  uint16_t locations = static_cast<uint16_t>(LocationsOf(acmod) | (lfe ? kLfe : 0));
  for (unsigned i = 0; i < 9; ++i)
    if (chanLoc >> i & 1) locations |= kChanLocPlaces[i];
  return ChannelsAt(locations);
}

bool StartsWithAc3Sync(ByteView bytes) { return bytes.Holds(0, 2) && bytes.Be16(0) == 0x0B77; }

bool ParseAc3Frame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 8) || !StartsWithAc3Sync(bytes)) return false;
  const uint64_t w = bytes.Be64(0);
  const uint32_t bsid = Bits(w, 40, 5);
  if (bsid <= kLastAc3Bsid) return ParseAc3(w, frame);
  if (bsid <= kLastEac3Bsid) return ParseEac3(bytes, frame);
  return false;
}

}  // namespace mv
