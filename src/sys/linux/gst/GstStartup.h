#pragma once
// GStreamer is started once, on the first file that needs it, and not before: a run that never asks
// the framework anything never pays for loading its plugins.
#include <string>

namespace mv::sys::gst {

// Starts GStreamer unless it runs already. False, with the reason, when it cannot start.
bool StartGStreamer(std::string* reason);

}  // namespace mv::sys::gst
