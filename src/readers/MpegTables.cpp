/*
 * Turns the coded fields of MPEG video, MPEG audio and AC-3 headers into values the reader stores:
 * frame rates times 1000, aspect ratios times 100, bit rates in kbit/s, sample rates, channel
 * counts and format tags. Each function bounds-checks its code, so reserved or out-of-range codes
 * give 0 rather than reading past a table.
 */
#include "readers/MpegTables.h"

#include <array>

namespace mv {

uint32_t MpegFrameRateMilli(uint32_t code) {
  // Code 4 gives 29970; code 0 and codes 9 and above give 0.
  static constexpr std::array<uint32_t, 9> kRates = {0, 23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000};
  return code < kRates.size() ? kRates[code] : 0;
}

uint16_t MpegAspectRatio100(uint32_t code) {
  switch (code) {
    case 2: return 133;
    case 3: return 178;
    case 4: return 221;
    default: return 0;
  }
}

uint32_t MpegAudioKbps(uint32_t id, uint32_t layer, uint32_t bitrateIndex) {
  // ISO/IEC 11172-3 for MPEG-1; ISO/IEC 13818-3 for the lower sampling frequencies, where Layers II
  // and III share one table.
  static constexpr uint16_t kMpeg1[3][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
  };
  static constexpr uint16_t kLsf[2][15] = {
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  };
  // Index 0 is 0 in every row, so free format also gives 0. Example: id 1, layer 2, index 9 gives
  // 160; id 0, layer 3, index 9 gives 80.
  if (layer < 1 || layer > 3 || bitrateIndex >= 15) return 0;
  if (id == 1) return kMpeg1[layer - 1][bitrateIndex];
  return kLsf[layer == 1 ? 0 : 1][bitrateIndex];
}

uint16_t MpegAudioFormatTag(uint32_t layer) {
  switch (layer) {
    case 1: return 0x0050;
    case 2: return 0x0051;
    case 3: return 0x0053;
    default: return 0;
  }
}

uint32_t Ac3Kbps(uint32_t frmsizecod) {
  // Two codes per rate in the A/52 frame size table (the two frame sizes of 44.1 kHz).
  static constexpr std::array<uint16_t, 19> kRates = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                                      192, 224, 256, 320, 384, 448, 512, 576, 640};
  // Halving joins each pair of codes, so code 11 gives kRates[5] = 80 and code 37 gives 640.
  return frmsizecod < 2 * kRates.size() ? kRates[frmsizecod / 2] : 0;
}

uint32_t Ac3SampleRate(uint32_t fscod) {
  static constexpr std::array<uint32_t, 3> kRates = {48000, 44100, 32000};
  return fscod < kRates.size() ? kRates[fscod] : 0;
}

uint16_t Ac3FullBandChannels(uint32_t acmod) {
  // acmod 0 is counted as 2 channels.
  static constexpr std::array<uint16_t, 8> kChannels = {2, 1, 2, 3, 3, 4, 4, 5};
  return acmod < kChannels.size() ? kChannels[acmod] : 0;
}

}  // namespace mv
