// Linked into every program that may load GStreamer (the framework's module, or GStreamer linked
// directly), built with AddressSanitizer: the sanitizer reads these from the executable itself, so they
// cannot live in the module. GLib keeps its quark table in blocks that it deliberately never frees
// when it grows them (readers may still hold the old block), and GStreamer makes enough quarks to
// outgrow the first one, allocated in GLib's library constructor. LeakSanitizer is told about exactly
// those allocations, by the frames on their stacks, so every other leak is still reported. Seeing
// those frames needs the slow unwinder (GLib has no frame pointers).
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0:malloc_context_size=16:print_suppressions=0";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:_dl_init\n"
         "leak:g_quark_from_string\n"
         "leak:g_quark_from_static_string\n"
         "leak:g_intern_string\n"
         "leak:g_intern_static_string\n";
}
#endif
