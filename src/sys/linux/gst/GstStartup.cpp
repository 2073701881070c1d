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
  if (!started && reason) *reason = failure;
  return started;
}

}  // namespace mv::sys::gst

#if defined(__SANITIZE_ADDRESS__)
// A program built with AddressSanitizer that starts GStreamer: GLib keeps its quark table in blocks
// that it deliberately never frees when it grows them (readers may still hold the old block), and
// GStreamer makes enough quarks to outgrow the first one, allocated in GLib's library constructor.
// LeakSanitizer is told about exactly those allocations, by the frames on their stacks, so every other
// leak is still reported. Seeing those frames needs the slow unwinder (GLib has no frame pointers).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0:malloc_context_size=16:print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dl_init\n"
         "leak:g_quark_from_string\n"
         "leak:g_quark_from_static_string\n"
         "leak:g_intern_string\n"
         "leak:g_intern_static_string\n";
}
#endif
