#pragma once
// What a stream's caps say in the terms of the record: the kind of stream, the FourCC of a video
// coding and the WAVE format tag of an audio coding. The codes come from GStreamer's RIFF library,
// the same mapping its AVI and WAV demuxers use, read backwards.
#include <gst/gst.h>

#include <cstdint>
#include <string>

#include "sys/MediaFramework.h"

namespace mv::sys::gst {

StreamKind KindOfCaps(const GstCaps* caps);

// The FourCC naming the caps' video coding ("H264"); empty when none fits. GStreamer must be started.
std::string FourCCOfCaps(const GstCaps* caps);

// The WAVE format tag of the caps' audio coding (0x55 for MPEG layer 3); 0 when none fits.
// GStreamer must be started.
uint16_t WaveTagOfCaps(const GstCaps* caps);

// True when the caps are a container format: some demuxer takes them. GStreamer must be started.
bool IsContainerCaps(const GstCaps* caps);

}  // namespace mv::sys::gst
