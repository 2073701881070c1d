#pragma once
// A media framework that answers from a table of files, for testing the logic built on it without
// GStreamer. A file not in the table does not play.
#include <map>

#include "sys/MediaFramework.h"

namespace mv::test {

class FakeMediaFramework final : public sys::MediaFramework {
 public:
  FakeMediaFramework() = default;
  FakeMediaFramework(const FakeMediaFramework&) = delete;
  FakeMediaFramework& operator=(const FakeMediaFramework&) = delete;

  // Streams whose decoder the options' filter skips come back undecoded, as a pipeline would have
  // built them.
  sys::RenderResult Render(const sys::WidePath& path, const sys::RenderOptions& options) override;
  sys::DiscoverResult Discover(const sys::WidePath& path, std::chrono::milliseconds timeout) override;
  sys::DiscoverResult Identify(const sys::WidePath& path, std::chrono::milliseconds timeout) override;
  // Each coding by its codec name: Found with the table's element unless the filter skips it (then
  // Missing, described as "<codec> decoder"), Missing as the table says, Unknown when not in it.
  sys::DecodersResult FindDecoders(const std::vector<sys::CodingQuestion>& codings,
                                   const sys::DecoderFilter& skipDecoder) override;

  std::map<sys::WidePath, sys::RenderResult> renders;
  std::map<sys::WidePath, sys::DiscoverResult> discoveries;
  std::map<sys::WidePath, sys::DiscoverResult> types;  // what Identify answers
  std::map<std::string, sys::CodingDecoder> decoders;  // by codec name
  int renderCalls = 0;
  int findDecodersCalls = 0;
  int discoverCalls = 0;
  int identifyCalls = 0;
};

}  // namespace mv::test
