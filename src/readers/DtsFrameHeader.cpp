#include "readers/DtsFrameHeader.h"

#include <array>

namespace mv {
namespace {

// AMODE 0..15 -> full-band channels; codes above 15 are user defined and give 0.
constexpr std::array<uint16_t, 16> kChannels = {1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7, 8, 8};
constexpr std::array<uint32_t, 16> kSampleRates = {0, 8000, 16000, 32000, 0, 0, 11025, 22050,
                                                   44100, 0, 0, 12000, 24000, 48000, 0, 0};
// RATE -> kbit/s x 10 (1411.2 kbit/s is one of them); codes 29..31 are open, variable, lossless.
constexpr std::array<uint32_t, 29> kRatesTenthKbps = {
    320, 560, 640, 960, 1120, 1280, 1920, 2240, 2560, 3200, 3840, 4480, 5120, 5760, 6400,
    7680, 9600, 10240, 11520, 12800, 13440, 14080, 14112, 14720, 15360, 19200, 20480, 30720, 38400};

// n bits from bit position at (most significant first); the caller has checked the length.
uint32_t Bits(ByteView bytes, size_t at, unsigned n) {
  uint32_t value = 0;
  for (unsigned k = 0; k < n; ++k, ++at) value = (value << 1) | ((bytes.U8(at / 8) >> (7 - at % 8)) & 1);
  return value;
}

}  // namespace

std::optional<DtsFrameHeader> ParseDtsFrameHeader(ByteView afterSync) {
  if (!afterSync.Holds(0, kDtsHeaderBytes)) return std::nullopt;
  // FTYPE 1, SHORT 5, CPF 1, NBLKS 7, FSIZE 14: AMODE starts at bit 28.
  const uint32_t amode = Bits(afterSync, 28, 6);
  const uint32_t sampleRate = kSampleRates[Bits(afterSync, 34, 4)];
  const uint32_t rate = Bits(afterSync, 38, 5);
  // FIXEDBIT, DYNF, TIMEF, AUXF, HDCD, EXT_AUDIO_ID (3), EXT_AUDIO, ASPF: LFF at bit 53.
  const uint32_t lfe = Bits(afterSync, 53, 2);
  if (sampleRate == 0) return std::nullopt;
  DtsFrameHeader header;
  header.channels = amode < kChannels.size() ? kChannels[amode] : 0;
  if (header.channels != 0 && (lfe == 1 || lfe == 2)) ++header.channels;
  header.sampleRate = sampleRate;
  header.byteRate = rate < kRatesTenthKbps.size() ? kRatesTenthKbps[rate] * 100 / 8 : 0;
  return header;
}

}  // namespace mv
