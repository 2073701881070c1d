// libmorvelin-gstreamer.so: GStreamer for the program, loaded only when it must be asked (see
// sys/linux/FrameworkModule.h). Its one exported function hands out the module's framework.
#include <string_view>
#include <type_traits>

#include "sys/linux/gst/GstFrameworkModule.h"

extern "C" __attribute__((visibility("default"))) mv::sys::FrameworkModule* morvelin_framework_module(int interfaceVersion) {
  if (interfaceVersion != mv::sys::kFrameworkModuleInterface) return nullptr;
  static mv::sys::gst::GstFrameworkModule module;
  return &module;
}

static_assert(std::string_view(mv::sys::kFrameworkModuleEntry) == "morvelin_framework_module");
static_assert(std::is_same_v<decltype(&morvelin_framework_module), mv::sys::FrameworkModuleEntry>);
