#pragma once
// The caps a stream's coding has in GStreamer's terms, as its demuxers would give them: by the coding's
// common short name ("hevc" -> video/x-h265), else by the video FourCC or the WAVE format tag through
// the RIFF library's mapping (GstCapsCodes.h).
#include <gst/gst.h>

#include <string_view>

#include "sys/MediaFramework.h"

namespace mv::sys::gst {

// The caps text of a coding by its short name; null for a name not in the table.
const char* CapsTextOfCodec(std::string_view codec);

// The coding's caps; null when neither its name nor its codes are known. The caller owns the caps.
// GStreamer must be started.
GstCaps* CapsOfCoding(const CodingQuestion& coding);

}  // namespace mv::sys::gst
