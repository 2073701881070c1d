#pragma once
// The media framework on Linux: GStreamer, started on the first file it is asked about.
#include "sys/MediaFramework.h"

namespace mv::sys {

class GstMediaFramework final : public MediaFramework {
 public:
  RenderResult Render(const WidePath& path, const RenderOptions& options) override;
  DiscoverResult Discover(const WidePath& path, std::chrono::milliseconds timeout) override;
  DiscoverResult Identify(const WidePath& path, std::chrono::milliseconds timeout) override;
};

}  // namespace mv::sys
