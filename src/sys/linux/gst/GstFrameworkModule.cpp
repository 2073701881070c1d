/*
 * Gives the GStreamer side of the framework module. The registry-based calls start GStreamer first
 * and return empty results when it cannot start. Coding descriptions go to the decoder list and
 * file work to the in-process framework. Plugin installation is handed to GStreamer's asynchronous
 * installer.
 */
#include "sys/linux/gst/GstFrameworkModule.h"

#include <gst/pbutils/pbutils.h>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstInstalledElements.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {

bool GstFrameworkModule::Start(std::string* reason) { return StartGStreamer(reason); }

std::vector<uint16_t> GstFrameworkModule::KnownFormatTags() {
  return StartGStreamer(nullptr) ? gst::KnownFormatTags() : std::vector<uint16_t>();
}

CodecReport GstFrameworkModule::InstalledElements() {
  return StartGStreamer(nullptr) ? gst::InstalledElements() : CodecReport();
}

bool GstFrameworkModule::PluginInstallerAvailable() { return gst_install_plugins_supported(); }

bool GstFrameworkModule::StartPluginInstaller(const std::vector<std::string>& details, std::string* reason) {
  // An empty request is refused with a reason before the installer is asked.
  if (details.empty()) {
    if (reason) *reason = "Nothing to install";
    return false;
  }
  // The pointers borrow from details; the trailing nullptr ends the array as the installer
  // expects.
  std::vector<const char*> list;
  for (const std::string& detail : details) list.push_back(detail.c_str());
  list.push_back(nullptr);
  // The installer runs on its own; what it did shows in the next analysis.
  const GstInstallPluginsReturn started = gst_install_plugins_async(
      const_cast<const gchar* const*>(list.data()), nullptr, [](GstInstallPluginsReturn, gpointer) {}, nullptr);
  if (started == GST_INSTALL_PLUGINS_STARTED_OK) return true;
  // The reason is the installer's own name for its return code.
  if (reason) *reason = gst_install_plugins_return_get_name(started);
  return false;
}

}  // namespace mv::sys::gst
