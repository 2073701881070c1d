/*
 * Starts GStreamer at most once per process and keeps the outcome, so every later call returns the
 * same result and failure reason.
 */
#include "sys/linux/gst/GstStartup.h"

#include <gst/gst.h>
#include <gst/riff/riff-read.h>

#include <mutex>

#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {

bool StartGStreamer(std::string* reason) {
  static std::once_flag once;
  static bool started = false;
  static std::string failure;
  std::call_once(once, [] {
    GError* raw = nullptr;
    started = gst_init_check(nullptr, nullptr, &raw);
    const ErrorRef error(raw);
    if (started)
      gst_riff_init();
    else
      failure = error ? error->message : "GStreamer could not start";
  });
  // On success the caller's reason is left untouched.
  if (!started && reason) *reason = failure;
  return started;
}

}  // namespace mv::sys::gst
