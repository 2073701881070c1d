#pragma once
// The framework module's side on GStreamer: what libmorvelin-gstreamer.so hands the program (see
// sys/linux/FrameworkModule.h), and what a program that links GStreamer itself can use directly.
#include "sys/linux/FrameworkModule.h"
#include "sys/linux/gst/GstDecoderList.h"
#include "sys/linux/gst/GstMediaFramework.h"

namespace mv::sys::gst {

class GstFrameworkModule final : public FrameworkModule {
 public:
  bool Start(std::string* reason) override;
  DescribedCoding DescribeVideo(uint32_t fourcc) override { return decoders_.Video(fourcc); }
  DescribedCoding DescribeAudio(uint16_t tag) override { return decoders_.Audio(tag); }
  std::vector<uint16_t> KnownFormatTags() override;
  CodecReport InstalledElements() override;
  MediaFramework& InProcess() override { return media_; }
  bool PluginInstallerAvailable() override;
  bool StartPluginInstaller(const std::vector<std::string>& details, std::string* reason) override;

 private:
  GstDecoderList decoders_;
  GstMediaFramework media_;
};

}  // namespace mv::sys::gst
