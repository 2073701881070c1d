#pragma once
// The playback test: a decoding pipeline for one file, with a fake sink on every stream it decodes,
// brought to PAUSED. Reaching PAUSED (prerolled) means the file plays, fully or in part.
#include <string>

#include "sys/MediaFramework.h"

namespace mv::sys::gst {

// GStreamer must be started. Never waits longer than options.timeout for the pipeline.
RenderResult RenderUri(const std::string& uri, const RenderOptions& options);

}  // namespace mv::sys::gst
