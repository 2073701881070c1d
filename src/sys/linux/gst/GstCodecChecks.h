#pragma once
// The codec checks on Linux: a FourCC or a format tag counts as installed when a GStreamer decoder
// takes its coding (or it is raw and needs none), and that decoder is not disabled.
#include <functional>
#include <string_view>

#include "sys/CodecChecks.h"

namespace mv::sys {

class GstCodecChecks final : public CodecChecks {
 public:
  // True for a coding the user disabled: its FourCC (empty for audio) or the element that decodes it.
  using DisabledCheck = std::function<bool(std::string_view fourCC, std::string_view element)>;

  explicit GstCodecChecks(DisabledCheck disabled = {}) : disabled_(std::move(disabled)) {}

  // *driver: the file name of the decoder's plugin (empty for raw video).
  bool VideoCodecInstalled(uint32_t fourcc, std::string* driver) override;
  // *name: the coding's name as the RIFF library gives it.
  bool AudioTagInstalled(uint16_t tag, std::string* name) override;

 private:
  DisabledCheck disabled_;
};

}  // namespace mv::sys
