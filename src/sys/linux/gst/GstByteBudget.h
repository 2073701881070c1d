#pragma once
// A cap on the bytes GStreamer's source element hands out for one file: a damaged or hostile file can
// make a demuxer read gigabytes of zeros looking for data, or the type finders read a small file
// hundreds of times over, before the time bound stops it.
#include <gst/gst.h>

#include <cstdint>

namespace mv::sys::gst {

// Bytes a playback test or a detection may read from one file: the headers, a file's index at its
// end and the first frames of every stream fit many times over.
inline constexpr uint64_t kFrameworkByteBudget = 64ull * 1024 * 1024;
// Reads it may make: a demuxer that looks for data in zeros a few bytes at a time otherwise makes
// hundreds of thousands a second until the time bound.
inline constexpr uint64_t kFrameworkReadBudget = 64 * 1024;

// The budget of a file of fileSize bytes (0: not known): a small file may be read a few times over
// (the type finders, a demuxer that seeks back), never hundreds of times.
uint64_t FrameworkByteBudget(uint64_t fileSize);

// For the "source-setup" signal of uridecodebin and GstDiscoverer: once the source has delivered its
// file's byte budget or kFrameworkReadBudget buffers, it posts an error instead of more data, which
// ends the run. Every delivery counts, pushed or pulled, also the pulls that call the source's range
// function directly (the type finder does); a pull that would go past the byte budget (a demuxer that
// believes a size field of the file) is refused before anything is read.
void CapSourceBytes(GstElement* owner, GstElement* source, gpointer unused);

}  // namespace mv::sys::gst
