#pragma once
// The installed decoders of rank marginal or above, highest rank first, and which of them take the
// coding of a video FourCC or a WAVE audio format tag. The RIFF library (the mapping GStreamer's AVI
// and WAV demuxers use) turns the code into caps; a decoder whose sink accepts them takes it. Raw
// codings need no decoder. The list is read on the first question, which starts GStreamer.
#include <cstdint>
#include <mutex>
#include <vector>

#include <gst/gst.h>

#include "sys/linux/FrameworkModule.h"

namespace mv::sys::gst {

// True for a bin (decodebin and the like) or an element whose sink takes any caps: it would claim every
// coding, and says nothing of one.
bool TakesAnyCaps(GstElementFactory* factory);

class GstDecoderList {
 public:
  GstDecoderList() = default;
  GstDecoderList(const GstDecoderList&) = delete;
  GstDecoderList& operator=(const GstDecoderList&) = delete;

  // Not answered when GStreamer cannot start.
  DescribedCoding Video(uint32_t fourcc);
  DescribedCoding Audio(uint16_t tag);

 private:
  bool Listed();  // the caller holds the lock
  DescribedCoding Describe(GstCaps* caps, std::string codingName);

  std::mutex mutex_;
  bool listed_ = false;
  bool started_ = false;
  std::vector<GstElementFactory*> decoders_;  // references held for the run
};

}  // namespace mv::sys::gst
