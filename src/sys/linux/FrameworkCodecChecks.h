#pragma once
// The codec checks on Linux: a FourCC or a format tag counts as installed when a GStreamer decoder
// that is not disabled takes its coding (or it is raw and needs none), and the FourCC itself is not
// disabled. The decoder table answers (DecoderTable.h), from earlier runs' answers where it can.
#include <functional>
#include <string_view>

#include "sys/CodecChecks.h"

namespace mv::sys {

class FrameworkCodecChecks final : public CodecChecks {
 public:
  // True for what the user disabled: a FourCC, or a decoder by its element name. Empty: nothing.
  using Disabled = std::function<bool(std::string_view)>;

  explicit FrameworkCodecChecks(Disabled fourCCDisabled = {}, Disabled decoderDisabled = {})
      : fourCCDisabled_(std::move(fourCCDisabled)), decoderDisabled_(std::move(decoderDisabled)) {}

  // *driver: the file name of the decoder's plugin (empty for raw video).
  bool VideoCodecInstalled(uint32_t fourcc, std::string* driver) override;
  // *name: the coding's name as the RIFF library gives it.
  bool AudioTagInstalled(uint16_t tag, std::string* name) override;

 private:
  Disabled fourCCDisabled_;
  Disabled decoderDisabled_;
};

}  // namespace mv::sys
