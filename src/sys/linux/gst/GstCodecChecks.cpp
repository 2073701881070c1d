/*
 * Answers the codec checks through GStreamer's decoder table. A video FourCC first passes the
 * FourCC filter, then both kinds pass the decoder filter.
 */
#include "sys/linux/gst/GstCodecChecks.h"

#include <string>

#include "sys/linux/gst/GstDecoderTable.h"

namespace mv::sys {

bool GstCodecChecks::VideoCodecInstalled(uint32_t fourcc, std::string* driver) {
  if (fourCCDisabled_ && fourCCDisabled_(FourCCToText(fourcc))) return false;
  const auto match = gst::VideoDecoderFor(fourcc, decoderDisabled_);
  if (!match) return false;
  // When the path has no slash, rfind returns npos and npos+1 wraps to 0, which keeps the whole
  // path.
  if (driver) *driver = match->file.substr(match->file.rfind('/') + 1);  // the plugin's file name
  return true;
}

bool GstCodecChecks::AudioTagInstalled(uint16_t tag, std::string* name) {
  const auto match = gst::AudioDecoderFor(tag, decoderDisabled_);
  if (!match) return false;
  if (name) *name = match->codingName;
  return true;
}

}  // namespace mv::sys
