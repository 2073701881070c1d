/*
 * Scans a byte view for the first offset where an ADTS, MPEG audio, AC-3, E-AC-3 or DTS frame
 * header parses. On a match it fills a header with a WAVE format tag, channel count, sampling rate
 * and byte rate. Each function passes Find a lambda that reads fields with HeaderBits and rejects
 * reserved values, so a false sync is skipped. Rates in kbps become bytes per second by
 * multiplying by 125.
 */
#include "readers/AudioFrameHeaders.h"

#include "readers/MpegTables.h"

namespace mv {
namespace {

// MPEG audio as WAVE files tag it: one tag for layers 1 and 2, one for layer 3.
constexpr uint16_t kMpegLayer12Tag = 0x0050, kMp3Tag = 0x0055;
constexpr uint16_t kAacTag = 0x00FF, kAc3Tag = 0x2000, kEac3Tag = 0xEAC3, kDtsTag = 0x2001;

// Bits of a header, most significant first; reads past the view give zeros.
class HeaderBits {
 public:
  explicit HeaderBits(ByteView bytes) : bytes_(bytes) {}
  // Shifts bits into v one at a time and advances the shared position, so successive calls walk
  // the fields in order; bytes FF F1 give U(12) = 0xFFF, then U(1) = 0.
  uint32_t U(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++position_) v = (v << 1) | ((bytes_.U8(position_ / 8) >> (7 - position_ % 8)) & 1);
    return v;
  }

 private:
  ByteView bytes_;
  size_t position_ = 0;
};

template <typename Parse>
bool Find(ByteView bytes, size_t headerBytes, Parse&& parse) {
  // Slides one byte at a time over views of exactly headerBytes bytes; a view shorter than one
  // header returns false without calling parse.
  for (size_t at = 0; bytes.Holds(at, headerBytes); ++at)
    if (parse(bytes.Sub(at, headerBytes))) return true;
  return false;
}

constexpr uint32_t kAacRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                    16000, 12000, 11025, 8000,  7350,  0,     0,     0};

}  // namespace

bool FindAdtsHeader(ByteView bytes, AudioFrameHeader& header) {
  return Find(bytes, 7, [&](ByteView h) {
    HeaderBits bits(h);
    if (bits.U(12) != 0xFFF) return false;
    bits.U(1);  // MPEG version
    if (bits.U(2) != 0) return false;  // layer is always 0
    bits.U(1);
    bits.U(2);  // profile
    const uint32_t rate = kAacRates[bits.U(4)];
    bits.U(1);
    const uint32_t config = bits.U(3);
    if (rate == 0) return false;
    // Channel configuration 7 counts as 8 channels; the byte rate stays 0 because the ADTS header
    // states none.
    header = {kAacTag, static_cast<uint16_t>(config == 7 ? 8 : config), rate, 0};
    return true;
  });
}

bool FindMpegAudioHeader(ByteView bytes, AudioFrameHeader& header) {
  return Find(bytes, 4, [&](ByteView h) {
    HeaderBits bits(h);
    if (bits.U(11) != 0x7FF) return false;
    const uint32_t version = bits.U(2);  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const uint32_t layerBits = bits.U(2);
    bits.U(1);
    const uint32_t bitrateIndex = bits.U(4);
    const uint32_t rateIndex = bits.U(2);
    bits.U(2);
    const uint32_t mode = bits.U(2);
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    // Layer bits 3, 2, 1 mean layers 1, 2, 3; version 3 keeps the base rate, 2 halves it and 0
    // quarters it, so index 0 gives 44100, 22050 or 11025 Hz.
    const uint32_t layer = 4 - layerBits;
    constexpr uint32_t kRates[3] = {44100, 48000, 32000};
    const uint32_t rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    // Mode 3 is single channel; 128 kbps times 125 gives 16000 bytes per second.
    header = {static_cast<uint16_t>(layer == 3 ? kMp3Tag : kMpegLayer12Tag), static_cast<uint16_t>(mode == 3 ? 1 : 2), rate,
              MpegAudioKbps(version == 3 ? 1 : 0, layer, bitrateIndex) * 125};
    return true;
  });
}

bool FindAc3Header(ByteView bytes, AudioFrameHeader& header) {
  return Find(bytes, 8, [&](ByteView h) {
    if (h.Be16(0) != 0x0B77) return false;
    // The top five bits of byte 5 pick AC-3 (up to 10) or E-AC-3 (11 to 16).
    const uint32_t bsid = h.U8(5) >> 3;
    HeaderBits bits(h.From(2));
    if (bsid <= 10) {
      bits.U(16);  // crc1
      const uint32_t fscod = bits.U(2);
      const uint32_t frmsizecod = bits.U(6);
      bits.U(8);  // bsid, bsmod
      const uint32_t acmod = bits.U(3);
      // These mix-level fields exist only for some acmod values; skipping them lands the read on
      // the LFE bit.
      if ((acmod & 1) && acmod != 1) bits.U(2);
      if (acmod & 4) bits.U(2);
      if (acmod == 2) bits.U(2);
      const uint32_t lfe = bits.U(1);
      const uint32_t rate = Ac3SampleRate(fscod);
      if (rate == 0 || Ac3Kbps(frmsizecod) == 0) return false;
      header = {kAc3Tag, static_cast<uint16_t>(Ac3FullBandChannels(acmod) + lfe), rate, Ac3Kbps(frmsizecod) * 125};
      return true;
    }
    if (bsid < 11 || bsid > 16) return false;
    // E-AC-3: stream type, substream, frame size in words less one, then the rates and channels.
    bits.U(5);
    // The field counts 16-bit words less one: 767 gives 1536 bytes.
    const uint32_t frameBytes = (bits.U(11) + 1) * 2;
    const uint32_t fscod = bits.U(2);
    const uint32_t fscod2OrBlocks = bits.U(2);
    const uint32_t acmod = bits.U(3);
    const uint32_t lfe = bits.U(1);
    constexpr uint32_t kBlocks[4] = {1, 2, 3, 6};
    // fscod 3 takes a reduced rate from the second code, halved, with six blocks per frame.
    const uint32_t rate = fscod == 3 ? Ac3SampleRate(fscod2OrBlocks) / 2 : Ac3SampleRate(fscod);
    const uint32_t blocks = fscod == 3 ? 6 : kBlocks[fscod2OrBlocks];
    if (rate == 0) return false;
    header = {kEac3Tag, static_cast<uint16_t>(Ac3FullBandChannels(acmod) + lfe), rate,
              static_cast<uint32_t>(uint64_t{frameBytes} * rate / (blocks * 256))};
    return true;
  });
}

bool FindDtsHeader(ByteView bytes, AudioFrameHeader& header) {
  return Find(bytes, 12, [&](ByteView h) {
    if (h.Be32(0) != 0x7FFE8001) return false;
    HeaderBits bits(h.From(4));
    bits.U(28);  // frame type, deficit samples, CRC flag, blocks, frame size
    const uint32_t amode = bits.U(6);
    const uint32_t sfreq = bits.U(4);
    const uint32_t rateCode = bits.U(5);
    bits.U(10);
    const uint32_t lff = bits.U(2);
    constexpr uint8_t kChannels[16] = {1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7, 8, 8};
    constexpr uint32_t kRates[16] = {0, 8000, 16000, 32000, 0, 0, 11025, 22050, 44100, 0, 0, 12000, 24000, 48000, 0, 0};
    constexpr uint16_t kKbps[32] = {32,  56,  64,  96,   112,  128,  192,  224,  256,  320, 384,
                                    448, 512, 576, 640,  768,  960,  1024, 1152, 1280, 1344, 1408,
                                    1411, 1472, 1536, 0,   0,    0,    0,    0,    0,    0};
    // Only the sampling frequency is checked; an unlisted rate code gives byte rate 0, and LFE
    // values 1 or 2 add a channel.
    if (kRates[sfreq] == 0) return false;
    header = {kDtsTag, static_cast<uint16_t>((amode < 16 ? kChannels[amode] : 0) + (lff == 1 || lff == 2 ? 1 : 0)),
              kRates[sfreq], kKbps[rateCode] * 125u};
    return true;
  });
}

}  // namespace mv
