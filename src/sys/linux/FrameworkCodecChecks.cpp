/*
 * Answers the codec checks from the decoder table. The video check tests the FourCC filter before
 * the lookup, and both checks pass the decoder filter into the lookup.
 */
#include "sys/linux/FrameworkCodecChecks.h"

#include <string>

#include "sys/linux/DecoderTable.h"

namespace mv::sys {

bool FrameworkCodecChecks::VideoCodecInstalled(uint32_t fourcc, std::string* driver) {
  if (fourCCDisabled_ && fourCCDisabled_(FourCCToText(fourcc))) return false;
  const auto match = VideoDecoderFor(fourcc, decoderDisabled_);
  if (!match) return false;
  // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole file name is kept.
  if (driver) *driver = match->file.substr(match->file.rfind('/') + 1);  // the plugin's file name
  return true;
}

bool FrameworkCodecChecks::AudioTagInstalled(uint16_t tag, std::string* name) {
  const auto match = AudioDecoderFor(tag, decoderDisabled_);
  if (!match) return false;
  if (name) *name = match->codingName;
  return true;
}

}  // namespace mv::sys
