#pragma once
// The stream list of one file from GStreamer's discoverer.
#include <chrono>
#include <string>

#include "sys/MediaFramework.h"

namespace mv::sys::gst {

// GStreamer must be started. Gives up after timeout.
DiscoverResult DiscoverUri(const std::string& uri, std::chrono::milliseconds timeout);

}  // namespace mv::sys::gst
