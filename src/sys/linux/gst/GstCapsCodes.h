#pragma once
// What a stream's caps say in the terms of the record: the kind of stream, the FourCC of a video
// coding and the WAVE format tag of an audio coding. The codes come from GStreamer's RIFF library,
// the same mapping its AVI and WAV demuxers use, read backwards.
#include <gst/gst.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The caps of a video coding by its FourCC (little-endian code): the RIFF library's, or for codes it
// misses (RealVideo) the caps their decoders take. Null when the code is unknown; the caller owns the
// caps (CapsRef, whose deleter is inline in GStreamer's headers, cannot cross files).
GstCaps* CapsOfFourCC(uint32_t fourcc);

// The caps of an audio coding by WAVE format tag, and its name where known (PCM, DTS and Nellymoser,
// which the RIFF library leaves unnamed or unmapped, are named here). Null caps when the tag is unknown.
// The caller owns the caps.
GstCaps* CapsOfFormatTag(uint16_t tag, std::string* codingName);

// Every format tag that has caps, lowest first. GStreamer must be started.
std::vector<uint16_t> KnownFormatTags();

// Uncompressed audio or video: such a stream plays without a decoder.
bool IsRawCaps(const GstCaps* caps);

}  // namespace mv::sys::gst
