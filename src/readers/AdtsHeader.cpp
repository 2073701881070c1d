#include "readers/AdtsHeader.h"

#include <algorithm>

#include "readers/BitCursor.h"

namespace mv {
namespace {

constexpr uint32_t kProgramConfigElement = 5;  // id_syn_ele of a program_config_element

// The channels a program config element at the start of the frame's first raw data block lays out
// (ISO/IEC 14496-3, 4.4.1.1): front, side and back elements count one channel, or two for a channel
// pair, and each LFE element one. 0 when the block does not start with one or it is cut off.
uint16_t ProgramConfigChannels(ByteView frame, size_t headerBytes) {
  BitCursor bits(frame, headerBytes * 8);
  if (bits.U(3) != kProgramConfigElement) return 0;
  bits.Skip(4 + 2 + 4);  // element_instance_tag, object_type, sampling_frequency_index
  const uint32_t front = bits.U(4), side = bits.U(4), back = bits.U(4);
  const uint32_t lfe = bits.U(2);
  bits.Skip(3 + 4);                  // num_assoc_data_elements, num_valid_cc_elements
  if (bits.Flag()) bits.Skip(4);     // mono_mixdown_element_number
  if (bits.Flag()) bits.Skip(4);     // stereo_mixdown_element_number
  if (bits.Flag()) bits.Skip(2 + 1); // matrix_mixdown_idx, pseudo_surround_enable
  uint32_t channels = lfe;
  for (uint32_t i = 0; i < front + side + back; ++i) {
    channels += bits.Flag() ? 2 : 1;  // *_element_is_cpe
    bits.Skip(4);                     // *_element_tag_select
  }
  bits.Skip(4 * lfe);
  return bits.Overrun() ? 0 : static_cast<uint16_t>(channels);
}

}  // namespace

bool ParseAdtsFrame(ByteView bytes, AudioFrame& frame) {
  if (!bytes.Holds(0, 7) || bytes.U8(0) != 0xFF || (bytes.U8(1) & 0xF6) != 0xF0) return false;  // sync, layer 0
  const uint32_t rateIndex = (bytes.U8(2) >> 2) & 15;
  static constexpr uint32_t kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};
  if (rateIndex >= 13) return false;
  const uint32_t length = (bytes.U8(3) & 3u) << 11 | uint32_t{bytes.U8(4)} << 3 | bytes.U8(5) >> 5;
  const bool protectionAbsent = bytes.U8(1) & 1;
  if (length < (protectionAbsent ? 7u : 9u)) return false;
  const uint32_t configuration = (bytes.U8(2) & 1u) << 2 | bytes.U8(3) >> 6;
  frame.length = length;
  frame.sampleRate = kRates[rateIndex];
  frame.samples = 1024 * ((bytes.U8(6) & 3u) + 1);
  frame.bitRate = 0;
  // With configuration 0 the layout is in a program config element; the CRC and the raw data block
  // positions come before it when the header is protected.
  const size_t headerBytes = protectionAbsent ? 7 : 7 + 2 * ((bytes.U8(6) & 3u) + 1);
  frame.channels = configuration == 0 ? ProgramConfigChannels(bytes.Sub(0, std::min<size_t>(length, bytes.size())), headerBytes)
                   : configuration == 7 ? 8
                                        : static_cast<uint16_t>(configuration);
  frame.formatTag = kAacFormatTag;
  // MPEG version, profile, sampling rate and channel configuration.
  frame.kind = uint32_t(bytes.U8(1) & 0xF8) << 16 | uint32_t(bytes.U8(2) & 0xFD) << 8 | (bytes.U8(3) & 0xC0);
  return true;
}

}  // namespace mv
