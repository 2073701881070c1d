#include "sys/linux/gst/GstFrameworkModule.h"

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

}  // namespace mv::sys::gst
