#pragma once
// What GStreamer's registry holds: every element, as the elements playback pipelines are built from
// (sources, demuxers, parsers, decoders, sinks) and the others, each with its plugin's file, and the
// plugins with their versions and packages.
#include "sys/CodecInventory.h"

namespace mv::sys::gst {

// The report's element and plugin lists and its plugin folder; the decoder lists stay empty.
// GStreamer must be started.
CodecReport InstalledElements();

}  // namespace mv::sys::gst
