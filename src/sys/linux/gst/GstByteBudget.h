#pragma once
// A cap on the bytes GStreamer's source element hands out for one file: a damaged or hostile file can
// make a demuxer read gigabytes of zeros looking for data before the time bound stops it.
#include <gst/gst.h>

#include <cstdint>

namespace mv::sys::gst {

// Bytes a playback test or a detection may read from one file: the headers, a file's index at its
// end and the first frames of every stream fit many times over.
inline constexpr uint64_t kFrameworkByteBudget = 64ull * 1024 * 1024;

// For the "source-setup" signal of uridecodebin and GstDiscoverer: once the source has handed out
// kFrameworkByteBudget bytes, it posts an error instead of more data, which ends the run.
void CapSourceBytes(GstElement* owner, GstElement* source, gpointer unused);

}  // namespace mv::sys::gst
