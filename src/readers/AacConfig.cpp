/*
 * Reads AAC configuration fields through a BitCursor. ParseAudioSpecificConfig reads the object
 * type, sampling rate and channel configuration. Only for configuration 0 does it read on past an
 * SBR or PS prefix and the GASpecificConfig fields to the program config element, whose channels
 * ProgramConfigChannels counts. A cut-off input is detected through the cursor's Overrun after the
 * reads, not by checking each read.
 */
#include "readers/AacConfig.h"

namespace mv {
namespace {

uint32_t ObjectType(BitCursor& bits) {
  const uint32_t type = bits.U(5);
  // The escape value 31 extends the type with six more bits: 31 followed by 3 gives 35.
  return type == 31 ? 32 + bits.U(6) : type;
}

uint32_t SampleRate(BitCursor& bits) {
  const uint32_t index = bits.U(4);
  // Index 15 means the rate is written out in 24 bits; the reserved indexes 13 and 14 give 0.
  if (index == 15) return bits.U(24);
  return index < 13 ? kAacSampleRates[index] : 0;
}

// The object types whose configuration continues with a GASpecificConfig, which holds the program
// config element when the channel configuration is 0.
bool HasGaSpecificConfig(uint32_t objectType) {
  switch (objectType) {
    case 1: case 2: case 3: case 4: case 6: case 7:
    case 17: case 19: case 20: case 21: case 22: case 23:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint16_t AacConfiguredChannels(uint32_t configuration) {
  if (configuration >= 1 && configuration <= 6) return static_cast<uint16_t>(configuration);
  switch (configuration) {
    case 7: case 12: case 14: return 8;
    case 11: return 7;
    case 13: return 24;
    default: return 0;
  }
}

uint16_t ProgramConfigChannels(BitCursor& bits) {
  bits.Skip(4 + 2 + 4);  // element_instance_tag, object_type, sampling_frequency_index
  const uint32_t front = bits.U(4), side = bits.U(4), back = bits.U(4);
  const uint32_t lfe = bits.U(2);
  bits.Skip(3 + 4);                   // num_assoc_data_elements, num_valid_cc_elements
  if (bits.Flag()) bits.Skip(4);      // mono_mixdown_element_number
  if (bits.Flag()) bits.Skip(4);      // stereo_mixdown_element_number
  if (bits.Flag()) bits.Skip(2 + 1);  // matrix_mixdown_idx, pseudo_surround_enable
  // Example: one LFE element, two front elements with flags 0 and 1, and one back element with
  // flag 1 give 1+1+2+2 = 6 channels.
  uint32_t channels = lfe;
  for (uint32_t i = 0; i < front + side + back; ++i) {
    channels += bits.Flag() ? 2 : 1;  // *_element_is_cpe
    bits.Skip(4);                     // *_element_tag_select
  }
  bits.Skip(4 * lfe);
  // Overrun is checked once, after every read, so a cut-off element yields 0 rather than a partial
  // count.
  return bits.Overrun() ? 0 : static_cast<uint16_t>(channels);
}

AacConfig ParseAudioSpecificConfig(ByteView config) {
  BitCursor bits(config);
  return ParseAudioSpecificConfig(bits);
}

AacConfig ParseAudioSpecificConfig(BitCursor& bits) {
  AacConfig result;
  uint32_t objectType = ObjectType(bits);
  result.sampleRate = SampleRate(bits);
  const uint32_t configuration = bits.U(4);
  // Input cut off before the channel configuration gives an all-zero result.
  if (bits.Overrun()) return {};
  result.channels = AacConfiguredChannels(configuration);
  // A nonzero configuration already names the channels; the cursor stays just after its four bits.
  if (configuration != 0) return result;
  if (objectType == 5 || objectType == 29) {  // SBR or PS: the extension's rate, then the core's type
    // The extension's rate is read and dropped so that sampleRate keeps the core coding's rate.
    SampleRate(bits);
    objectType = ObjectType(bits);
  }
  if (HasGaSpecificConfig(objectType)) {
    bits.Skip(1);                    // frameLengthFlag
    if (bits.Flag()) bits.Skip(14);  // dependsOnCoreCoder: coreCoderDelay
    bits.Skip(1);                    // extensionFlag
    result.channels = ProgramConfigChannels(bits);
  }
  return result;
}

}  // namespace mv
