#pragma once
// GStreamer as the program reaches it: a module of its own (libmorvelin-gstreamer.so, src/modules),
// loaded into the process only when something must ask GStreamer (a code the kept decoder answers do
// not hold, the codecs page, the framework's worker), so that a run on files the program reads itself
// maps neither GStreamer nor GLib. The module exports one C function, kFrameworkModuleEntry, that
// hands out its one instance of this interface. Nothing else crosses: the module keeps none of the
// program's state (settings, tables, the user's choices, which stay with the caller) and the program
// none of the module's.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/CodecInventory.h"
#include "sys/MediaFramework.h"
#include "sys/linux/DecoderCache.h"

namespace mv::sys {

// What the framework says of one code.
struct DescribedCoding {
  bool answered = false;         // false: the framework could not start, and nothing is known
  std::optional<Coding> coding;  // no value: no decoder takes the code's coding (or it has none)
};

class FrameworkModule {
 public:
  // Starts the framework (loads its plugin registry) unless it runs already; false, with the reason,
  // when it cannot.
  virtual bool Start(std::string* reason) = 0;
  // Every decoder that takes the coding of a video FourCC or a WAVE format tag, highest rank first.
  virtual DescribedCoding DescribeVideo(uint32_t fourcc) = 0;
  virtual DescribedCoding DescribeAudio(uint16_t tag) = 0;
  // Every format tag that has a coding, lowest first; empty when the framework cannot start.
  virtual std::vector<uint16_t> KnownFormatTags() = 0;
  // The installed elements and the plugins that hold them; the decoder lists stay empty.
  virtual CodecReport InstalledElements() = 0;
  // The framework in this process, as the framework's worker serves it.
  virtual MediaFramework& InProcess() = 0;
  // Whether the desktop has the framework's plugin installer (a helper program the distribution ships).
  virtual bool PluginInstallerAvailable() = 0;
  // Starts the plugin installer on the installer details of what is missing and returns at once;
  // false, with the reason, when it could not be started.
  virtual bool StartPluginInstaller(const std::vector<std::string>& details, std::string* reason) = 0;

 protected:
  ~FrameworkModule() = default;  // the module's own, never deleted by a caller
};

// Gives the module, loading it on the first call; nullptr when it cannot be loaded.
using FrameworkModuleSource = FrameworkModule* (*)();

// The module's file, its entry and the entry's type. The entry returns nullptr for an interface
// version other than its own (a module left from another build).
inline constexpr char kFrameworkModuleFile[] = "libmorvelin-gstreamer.so";
inline constexpr char kFrameworkModuleEntry[] = "morvelin_framework_module";
inline constexpr int kFrameworkModuleInterface = 3;
using FrameworkModuleEntry = FrameworkModule* (*)(int interfaceVersion);

}  // namespace mv::sys
