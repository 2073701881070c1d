#include "readers/LatmConfig.h"

#include "readers/AdtsHeader.h"
#include "readers/BitCursor.h"

namespace mv {
namespace {

constexpr uint32_t kLoasSync = 0x2B7;
constexpr size_t kLoasHeaderBytes = 3;

// LatmGetValue: 2 bits giving the count of further bytes, then that many bytes plus one.
uint32_t LatmValue(BitCursor& bits) {
  const uint32_t bytes = bits.U(2);
  uint32_t value = 0;
  for (uint32_t i = 0; i <= bytes; ++i) value = value << 8 | bits.U(8);
  return value;
}

// The first program's first layer's configuration, from an AudioMuxElement whose first bit
// (useSameStreamMux) is 0. All zero for the reserved mux version or a cut-off element.
AacConfig StreamMuxConfig(BitCursor& bits) {
  const bool version = bits.Flag();
  if (version && bits.Flag()) return {};  // audioMuxVersionA 1: reserved
  if (version) LatmValue(bits);           // taraBufferFullness
  bits.Skip(1 + 6 + 4 + 3);               // allStreamsSameTimeFraming, numSubFrames, numProgram, numLayer
  if (version) LatmValue(bits);           // the AudioSpecificConfig's length in bits
  const AacConfig config = ParseAudioSpecificConfig(bits);
  return bits.Overrun() ? AacConfig{} : config;
}

}  // namespace

bool ParseLoasFrame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, kLoasHeaderBytes + 1) || (bytes.Be16(0) >> 5) != kLoasSync) return false;
  const uint32_t length = bytes.Be16(1) & 0x1FFF;
  if (length == 0) return false;
  frame = AudioFrame{};
  frame.length = kLoasHeaderBytes + length;
  frame.formatTag = kAacFormatTag;
  frame.kind = kLoasSync;
  BitCursor bits(bytes.Sub(kLoasHeaderBytes, length));
  if (!bits.Flag()) {  // useSameStreamMux 0: the configuration follows
    const AacConfig config = StreamMuxConfig(bits);
    frame.sampleRate = config.sampleRate;
    frame.channels = config.channels;
  }
  return true;
}

AacConfig FindLoasConfig(ByteView bytes) {
  for (size_t at = 0; bytes.Holds(at, kLoasHeaderBytes); ++at) {
    AudioFrame frame, next;
    if (!ParseLoasFrame(bytes.From(at), frame) || !ParseLoasFrame(bytes.From(at + frame.length), next)) continue;
    // In step from here: the first frame that carries a configuration.
    for (size_t f = at; ParseLoasFrame(bytes.From(f), frame); f += frame.length)
      if (frame.sampleRate != 0) return {frame.sampleRate, frame.channels};
    return {};
  }
  return {};
}

}  // namespace mv
