#pragma once
// The media framework on Linux: GStreamer, started on the first file it is asked about.
#include <memory>

#include "sys/MediaFramework.h"

namespace mv::sys {
namespace gst {
class GstDecoderFinder;
}

class GstMediaFramework final : public MediaFramework {
 public:
  GstMediaFramework();
  ~GstMediaFramework() override;
  RenderResult Render(const WidePath& path, const RenderOptions& options) override;
  DiscoverResult Discover(const WidePath& path, std::chrono::milliseconds timeout) override;
  DiscoverResult Identify(const WidePath& path, std::chrono::milliseconds timeout) override;
  DecodersResult FindDecoders(const std::vector<CodingQuestion>& codings, const DecoderFilter& skipDecoder) override;

 private:
  std::unique_ptr<gst::GstDecoderFinder> decoders_;
};

}  // namespace mv::sys
