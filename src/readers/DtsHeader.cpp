#include "readers/DtsHeader.h"

#include <array>
#include <iterator>

namespace mv {
namespace {

enum class Form { Be16, Le16, Be14, Le14 };

constexpr uint32_t kSubstreamSync = 0x64582025;
constexpr size_t kHeaderBytes = 16;  // the core header's fields fit in the first 11 bytes of the 16-bit form
static_assert(kDtsHeaderBytes >= kHeaderBytes + 2, "a 14-bit form stores the normalised bytes in more");

// The 16-bit word i as stored in the form.
uint32_t StoredWord(ByteView bytes, size_t i, Form form) {
  return form == Form::Be16 || form == Form::Be14 ? bytes.Be16(2 * i) : bytes.Le16(2 * i);
}

// The header's first bytes as the 16-bit big-endian form holds them.
std::array<uint8_t, kHeaderBytes> Normalise(ByteView bytes, Form form) {
  std::array<uint8_t, kHeaderBytes> out{};
  if (form == Form::Be16 || form == Form::Le16) {
    for (size_t i = 0; i < kHeaderBytes / 2; ++i) {
      const uint32_t word = StoredWord(bytes, i, form);
      out[2 * i] = static_cast<uint8_t>(word >> 8);
      out[2 * i + 1] = static_cast<uint8_t>(word);
    }
    return out;
  }
  uint64_t pending = 0;  // bits not yet written, in its low pendingBits bits
  unsigned pendingBits = 0;
  size_t written = 0;
  for (size_t i = 0; written < kHeaderBytes; ++i) {
    pending = pending << 14 | (StoredWord(bytes, i, form) & 0x3FFF);
    pendingBits += 14;
    while (pendingBits >= 8 && written < kHeaderBytes) {
      pendingBits -= 8;
      out[written++] = static_cast<uint8_t>(pending >> pendingBits);
    }
  }
  return out;
}

bool FormOf(ByteView bytes, Form& form) {
  const uint32_t sync = bytes.Be32(0);
  const uint16_t next = bytes.Be16(4);
  if (sync == 0x7FFE8001) form = Form::Be16;
  else if (sync == 0xFE7F0180) form = Form::Le16;
  else if (sync == 0x1FFFE800 && (next & 0xFFF0) == 0x07F0) form = Form::Be14;
  else if (sync == 0xFF1F00E8 && (next & 0xF0FF) == 0xF007) form = Form::Le14;
  else return false;
  return true;
}

// n bits from bit p (0 = the most significant) of the normalised header.
uint32_t Bits(const std::array<uint8_t, kHeaderBytes>& h, unsigned p, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = p; i < p + n; ++i) v = v << 1 | ((h[i / 8] >> (7 - i % 8)) & 1);
  return v;
}

// The bytes of a DTS-HD extension substream at the start of bytes, 0 when none is there.
uint32_t SubstreamBytes(ByteView bytes) {
  if (bytes.Be32(0) != kSubstreamSync) return 0;
  const uint64_t w = bytes.Be64(4);  // from the bit after the sync word
  const bool longSizes = (w >> 53) & 1;  // after 8 user bits and the 2-bit substream index
  // Then the header size (8 or 12 bits) and the substream size less one (16 or 20 bits).
  const uint32_t size = longSizes ? static_cast<uint32_t>(w >> 21) & 0xFFFFF : static_cast<uint32_t>(w >> 29) & 0xFFFF;
  return size + 1;
}

}  // namespace

bool StartsWithDtsSync(ByteView bytes) {
  Form form;
  return bytes.Holds(0, 6) && FormOf(bytes, form);
}

bool ParseDtsFrame(ByteView bytes, AudioFrame& frame) {
  Form form;
  if (!bytes.Holds(0, kDtsHeaderBytes) || !FormOf(bytes, form)) return false;
  const auto h = Normalise(bytes, form);
  const uint32_t blocks = Bits(h, 39, 7) + 1;
  const uint32_t frameSize = Bits(h, 46, 14) + 1;
  const uint32_t amode = Bits(h, 60, 6);
  const uint32_t rateCode = Bits(h, 66, 4);
  const uint32_t bitRateCode = Bits(h, 70, 5);
  const uint32_t lfe = Bits(h, 85, 2);
  static constexpr uint32_t kRates[16] = {0, 8000, 16000, 32000, 0, 0, 11025, 22050, 44100, 0, 0, 12000, 24000, 48000, 0, 0};
  // RATE codes 29..31 are open, variable and lossless: no rate.
  static constexpr uint32_t kBitRates[29] = {32000,   56000,   64000,   96000,   112000,  128000,  192000,  224000,
                                             256000,  320000,  384000,  448000,  512000,  576000,  640000,  768000,
                                             960000,  1024000, 1152000, 1280000, 1344000, 1408000, 1411200, 1472000,
                                             1536000, 1920000, 2048000, 3072000, 3840000};
  static constexpr uint16_t kChannels[16] = {1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7, 8, 8};
  if (kRates[rateCode] == 0 || blocks < 6 || frameSize < 96) return false;
  const bool fourteenBit = form == Form::Be14 || form == Form::Le14;
  // The 14-bit forms store 14 bits of each 16-bit word: a frame takes whole words.
  frame.length = fourteenBit ? (frameSize * 8 + 13) / 14 * 2 : frameSize;
  if (form == Form::Be16) frame.length += SubstreamBytes(bytes.From(frame.length));
  frame.sampleRate = kRates[rateCode];
  frame.samples = blocks * 32;
  frame.bitRate = bitRateCode < std::size(kBitRates) ? kBitRates[bitRateCode] : 0;
  frame.channels = static_cast<uint16_t>((amode < 16 ? kChannels[amode] : 0) + (lfe == 1 || lfe == 2 ? 1 : 0));
  frame.formatTag = kDtsFormatTag;
  frame.kind = static_cast<uint32_t>(form) << 8 | rateCode;
  return true;
}

}  // namespace mv
