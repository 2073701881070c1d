#include "readers/Mp4SampleEntry.h"

#include <algorithm>
#include <cstring>

#include "readers/AacConfig.h"
#include "readers/Ac3Header.h"
#include "readers/IsoBox.h"
#include "readers/MpegTables.h"

namespace mv {
namespace {

// WAVE format tags of the codings (fixed values for those without a registered tag).
constexpr uint16_t kTagPcm = 0x0001, kTagFloat = 0x0003, kTagALaw = 0x0006, kTagMuLaw = 0x0007;
constexpr uint16_t kTagMp3 = 0x0055, kTagAmrNb = 0x0057, kTagAmrWb = 0x0058;
constexpr uint16_t kTagAac = 0x00FF, kTagAc3 = 0x2000, kTagDts = 0x2001, kTagVorbis = 0x674F;
constexpr uint16_t kTagEac3 = 0xEAC3, kTagFlac = 0xF1AC, kTagOpus = 0x704F, kTagAlac = 0x6C61;

// The n bits (1..32) from bit position at, most significant first; bits past the view read as 0.
uint32_t Bits(ByteView bytes, size_t at, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i, ++at) value = value << 1 | ((bytes.U8(at / 8) >> (7 - at % 8)) & 1u);
  return value;
}

struct CodeTag {
  uint32_t code;
  uint16_t tag;
  uint16_t bits;  // PCM: bits per sample the code implies; 0 from the entry
};

constexpr CodeTag kAudioCodes[] = {
    {BoxType('m', 'p', '4', 'a'), kTagAac, 0},  {BoxType('a', 'c', '-', '3'), kTagAc3, 0},
    {BoxType('e', 'c', '-', '3'), kTagEac3, 0}, {BoxType('O', 'p', 'u', 's'), kTagOpus, 0},
    {BoxType('f', 'L', 'a', 'C'), kTagFlac, 0}, {BoxType('a', 'l', 'a', 'c'), kTagAlac, 0},
    {BoxType('.', 'm', 'p', '3'), kTagMp3, 0},  {BoxType('m', 's', 0, 'U'), kTagMp3, 0},
    {BoxType('s', 'a', 'm', 'r'), kTagAmrNb, 0}, {BoxType('s', 'a', 'w', 'b'), kTagAmrWb, 0},
    {BoxType('d', 't', 's', 'c'), kTagDts, 0},  {BoxType('d', 't', 's', 'h'), kTagDts, 0},
    {BoxType('d', 't', 's', 'l'), kTagDts, 0},  {BoxType('d', 't', 's', 'e'), kTagDts, 0},
    {BoxType('a', 'l', 'a', 'w'), kTagALaw, 8}, {BoxType('u', 'l', 'a', 'w'), kTagMuLaw, 8},
    {BoxType('r', 'a', 'w', ' '), kTagPcm, 8},  {BoxType('t', 'w', 'o', 's'), kTagPcm, 0},
    {BoxType('s', 'o', 'w', 't'), kTagPcm, 0},  {BoxType('l', 'p', 'c', 'm'), kTagPcm, 0},
    {BoxType('i', 'n', '2', '4'), kTagPcm, 24}, {BoxType('i', 'n', '3', '2'), kTagPcm, 32},
    {BoxType('f', 'l', '3', '2'), kTagFloat, 32}, {BoxType('f', 'l', '6', '4'), kTagFloat, 64},
};

// The coding an MPEG-4 object type indication names (esds).
uint16_t TagOfObjectType(uint8_t objectType) {
  switch (objectType) {
    case 0x40: case 0x66: case 0x67: case 0x68: return kTagAac;
    case 0x69: case 0x6B: return kTagMp3;  // MPEG-2 / MPEG-1 audio; the layer is not stated
    case 0xA5: return kTagAc3;
    case 0xA6: return kTagEac3;
    case 0xA9: return kTagDts;
    case 0xAD: return kTagOpus;
    case 0xDD: return kTagVorbis;
    default: return 0;
  }
}

// An MPEG-4 descriptor's tag and length (1 to 4 bytes of 7 bits); returns the body, and moves at
// past it.
ByteView NextDescriptor(ByteView bytes, size_t& at, uint8_t& tag) {
  tag = bytes.U8(at++);
  size_t length = 0;
  for (int i = 0; i < 4 && bytes.Holds(at, 1); ++i) {
    const uint8_t b = bytes.U8(at++);
    length = length << 7 | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  const ByteView rest = bytes.From(at);
  at += length;
  return rest.Sub(0, length < rest.size() ? length : rest.size());
}

// esds: ES_Descriptor (3) > DecoderConfigDescriptor (4) > DecoderSpecificInfo (5), the latter an
// AudioSpecificConfig for AAC, whose channel configuration and rate win over the entry's.
void ReadEsds(ByteView esds, Mp4Track& track) {
  size_t at = 4;  // version and flags
  uint8_t tag = 0;
  ByteView es = NextDescriptor(esds, at, tag);
  if (tag != 3) return;
  at = 3 + ((es.U8(2) & 0x80) ? 2 : 0);  // ES_ID, flags; the optional fields the flags announce
  if (es.U8(2) & 0x40) at += 1 + es.U8(at);
  if (es.U8(2) & 0x20) at += 2;
  ByteView config = NextDescriptor(es, at, tag);
  if (tag != 4) return;
  if (const uint16_t coding = TagOfObjectType(config.U8(0))) track.formatTag = coding;
  track.averageBitRate = config.Be32(9);
  at = 13;
  const ByteView specific = NextDescriptor(config, at, tag);
  if (tag != 5 || track.formatTag != kTagAac) return;
  const AacConfig aac = ParseAudioSpecificConfig(specific);
  if (aac.sampleRate) track.sampleRate = aac.sampleRate;
  if (aac.channels) track.channels = aac.channels;
}

void ReadDac3(ByteView dac3, Mp4Track& track) {
  if (dac3.size() < 3) return;
  if (const uint32_t rate = Ac3SampleRate(Bits(dac3, 0, 2))) track.sampleRate = rate;
  track.channels = static_cast<uint16_t>(Ac3FullBandChannels(Bits(dac3, 10, 3)) + Bits(dac3, 13, 1));
}

// dec3: data rate (13 bits), substream count (3), then the first independent substream: fscod (2),
// bsid (5), a reserved bit, asvc, bsmod (3), acmod (3), lfeon, 3 reserved bits, the count of its
// dependent substreams (4) and, when there are any, chan_loc (9): the locations they add.
void ReadDec3(ByteView dec3, Mp4Track& track) {
  if (dec3.size() < 5) return;
  if (const uint32_t rate = Ac3SampleRate(Bits(dec3, 16, 2))) track.sampleRate = rate;
  const uint32_t dependents = Bits(dec3, 35, 4);
  const uint32_t chanLoc = dependents != 0 && dec3.size() >= 6 ? Bits(dec3, 39, 9) : 0;
  track.channels = Eac3ProgramChannels(Bits(dec3, 28, 3), Bits(dec3, 31, 1) != 0, chanLoc);
  track.averageBitRate = Bits(dec3, 0, 13) * 1000;
}

// dOps: version, output channel count, pre-skip, input sample rate. Opus decodes at 48 kHz.
void ReadDops(ByteView dops, Mp4Track& track) {
  if (dops.size() < 8) return;
  track.channels = dops.U8(1);
  track.sampleRate = 48000;
}

// dfLa: version and flags, then metadata blocks; the first is STREAMINFO (rate 20 bits, channels-1
// 3 bits, bits per sample-1 5 bits, after 10 bytes of block and frame sizes).
void ReadDfla(ByteView dfla, Mp4Track& track) {
  const ByteView info = dfla.Sub(8, 18);
  if (info.size() == 0 || (dfla.U8(4) & 0x7F) != 0) return;
  track.sampleRate = Bits(info, 80, 20);
  track.channels = static_cast<uint16_t>(Bits(info, 100, 3) + 1);
}

// alac: version and flags, then the ALAC specific config (frame length, version, bit depth, three
// tuning bytes, channels, max run, max frame bytes, average bit rate, sample rate).
void ReadAlac(ByteView alac, Mp4Track& track) {
  const ByteView config = alac.Sub(4, 24);
  if (config.size() == 0) return;
  track.channels = config.U8(9);
  track.averageBitRate = config.Be32(16);
  track.sampleRate = config.Be32(20);
}

// The configuration boxes after the fixed fields, and QuickTime's 'wave' box that may wrap them.
void ReadAudioChildren(ByteView children, Mp4Track& track, int depth) {
  ForEachBox(children, [&](uint32_t type, ByteView body) {
    switch (type) {
      case BoxType('e', 's', 'd', 's'): ReadEsds(body, track); break;
      case BoxType('d', 'a', 'c', '3'): ReadDac3(body, track); break;
      case BoxType('d', 'e', 'c', '3'): ReadDec3(body, track); break;
      case BoxType('d', 'O', 'p', 's'): ReadDops(body, track); break;
      case BoxType('d', 'f', 'L', 'a'): ReadDfla(body, track); break;
      case BoxType('a', 'l', 'a', 'c'): ReadAlac(body, track); break;
      case BoxType('b', 't', 'r', 't'):
        if (track.averageBitRate == 0) track.averageBitRate = body.Be32(8);
        break;
      case BoxType('w', 'a', 'v', 'e'):
        if (depth == 0) ReadAudioChildren(body, track, 1);
        break;
      case BoxType('e', 'n', 'd', 'a'): track.littleEndian = body.Be16(0) == 1; break;
      default: break;
    }
    return true;
  });
}

// An encrypted entry (encv, enca) names its coding in sinf > frma.
uint32_t OriginalFormat(ByteView children) {
  return FindBox(FindBox(children, BoxType('s', 'i', 'n', 'f')), BoxType('f', 'r', 'm', 'a')).Be32(0);
}

void SetCode(Mp4Track& track, uint32_t code) {
  for (int i = 0; i < 4; ++i) track.code[i] = static_cast<char>(code >> (24 - 8 * i));
  track.code[4] = '\0';
  if (std::strlen(track.code) != 4) track.code[0] = '\0';  // a NUL inside: no usable code
}

// The entry's code, or for an encrypted entry the original one found among the children.
uint32_t EntryCode(ByteView entry, size_t childrenAt, uint32_t encryptedType, Mp4Track& track) {
  uint32_t code = entry.Be32(4);
  if (code == encryptedType) {
    track.encrypted = true;
    code = OriginalFormat(entry.From(childrenAt));
  }
  SetCode(track, code);
  return code;
}

// colr: the colour type, then for 'nclx' (ISO) and 'nclc' (QuickTime) the H.273 colour primaries,
// transfer characteristics and matrix coefficients, 16 bits each.
void ReadColr(ByteView colr, VideoConfig& config) {
  const uint32_t type = colr.Be32(0);
  if ((type != BoxType('n', 'c', 'l', 'x') && type != BoxType('n', 'c', 'l', 'c')) || !colr.Holds(4, 6)) return;
  config.statesColour = true;
  config.colourPrimaries = static_cast<uint8_t>(std::min<uint16_t>(colr.Be16(4), 255));
  config.transfer = static_cast<uint8_t>(std::min<uint16_t>(colr.Be16(6), 255));
  config.matrix = static_cast<uint8_t>(std::min<uint16_t>(colr.Be16(8), 255));
}

void ReadVideoChildren(ByteView children, Mp4Track& track) {
  ForEachBox(children, [&](uint32_t type, ByteView body) {
    switch (type) {
      case BoxType('a', 'v', 'c', 'C'): track.configRead = ParseAvcConfig(body, track.config); break;
      case BoxType('h', 'v', 'c', 'C'): track.configRead = ParseHevcConfig(body, track.config); break;
      case BoxType('a', 'v', '1', 'C'): track.configRead = ParseAv1Config(body, track.config); break;
      case BoxType('v', 'p', 'c', 'C'): track.configRead = ParseVpConfig(body, track.config); break;
      default: break;
    }
    return true;
  });
  // After the configuration: a colr box says more than a vpcC record.
  ReadColr(FindBox(children, BoxType('c', 'o', 'l', 'r')), track.config);
}

}  // namespace

void ReadSampleEntryCode(ByteView entry, Mp4Track& track) { SetCode(track, entry.Be32(4)); }

void ReadVideoSampleEntry(ByteView entry, Mp4Track& track) {
  constexpr size_t kChildren = 86;  // past the fixed fields of a visual sample entry
  EntryCode(entry, kChildren, BoxType('e', 'n', 'c', 'v'), track);
  ReadVideoChildren(entry.From(kChildren), track);
  track.width = entry.Be16(32);
  track.height = entry.Be16(34);
  const ByteView pasp = FindBox(entry.From(kChildren), BoxType('p', 'a', 's', 'p'));
  track.hSpacing = pasp.Be32(0);
  track.vSpacing = pasp.Be32(4);
  if (track.averageBitRate == 0) track.averageBitRate = FindBox(entry.From(kChildren), BoxType('b', 't', 'r', 't')).Be32(8);
}

void ReadAudioSampleEntry(ByteView entry, Mp4Track& track) {
  // QuickTime sound descriptions grow with their version: 16 more bytes in version 1, 36 in
  // version 2 (whose rate is a double and whose 16.16 rate field is a fixed dummy).
  const uint16_t version = entry.Be16(16);
  const size_t childrenAt = version == 1 ? 52 : version == 2 ? 72 : 36;
  const uint32_t code = EntryCode(entry, childrenAt, BoxType('e', 'n', 'c', 'a'), track);
  if (version == 2) {
    double rate = 0;
    const uint64_t bits = entry.Be64(40);
    std::memcpy(&rate, &bits, sizeof rate);
    track.sampleRate = rate > 0 && rate < 1e7 ? static_cast<uint32_t>(rate + 0.5) : 0;
    track.channels = static_cast<uint16_t>(entry.Be32(48));
    track.bitsPerSample = static_cast<uint16_t>(entry.Be32(56));
  } else {
    track.channels = entry.Be16(24);
    track.bitsPerSample = entry.Be16(26);
    track.sampleRate = entry.Be32(32) >> 16;
  }
  for (const CodeTag& known : kAudioCodes) {
    if (known.code != code) continue;
    track.formatTag = known.tag;
    if (known.bits) track.bitsPerSample = known.bits;
  }
  // lpcm (version 2) states float samples in its format flags.
  if (code == BoxType('l', 'p', 'c', 'm')) {
    track.lpcmFlags = entry.Be32(60);
    if (track.lpcmFlags & 1) track.formatTag = kTagFloat;
  }
  ReadAudioChildren(entry.From(childrenAt), track, 0);
}

}  // namespace mv
