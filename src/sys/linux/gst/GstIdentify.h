#pragma once
// The type of a file from GStreamer's type detection on its first bytes, without a pipeline.
#include <string>

#include "sys/File.h"
#include "sys/MediaFramework.h"

namespace mv::sys::gst {

// GStreamer must be started; file is open. nativePath gives the extension the detection may weigh.
DiscoverResult IdentifyFile(File& file, const std::string& nativePath);

}  // namespace mv::sys::gst
