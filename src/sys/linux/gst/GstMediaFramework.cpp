#include "sys/linux/gst/GstMediaFramework.h"

#include <gst/gst.h>

#include "sys/File.h"
#include "sys/linux/gst/GstDecoderFinder.h"
#include "sys/linux/gst/GstDiscover.h"
#include "sys/linux/gst/GstIdentify.h"
#include "sys/linux/gst/GstRef.h"
#include "sys/linux/gst/GstRenderPipeline.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys {
namespace {

// The file URI for a path: started, checked to be a regular file (a FIFO or device could block the
// pipeline before any time limit applies), and escaped by GStreamer itself. Empty, with the reason,
// when the file cannot be handed over.
std::string FileUri(const WidePath& path, std::string* reason) {
  if (!gst::StartGStreamer(reason)) return {};
  File file;
  if (!file.Open(path, reason)) return {};
  GError* raw = nullptr;
  const gst::TextRef uri(gst_filename_to_uri(ToNative(path).c_str(), &raw));
  const gst::ErrorRef error(raw);
  if (!uri) *reason = error && error->message ? error->message : "The path cannot be made into a file URI";
  return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

GstMediaFramework::GstMediaFramework() : decoders_(std::make_unique<gst::GstDecoderFinder>()) {}

GstMediaFramework::~GstMediaFramework() = default;

RenderResult GstMediaFramework::Render(const WidePath& path, const RenderOptions& options) {
  RenderResult result;
  const std::string uri = FileUri(path, &result.error);
  return uri.empty() ? result : gst::RenderUri(uri, options);
}

DiscoverResult GstMediaFramework::Discover(const WidePath& path, std::chrono::milliseconds timeout) {
  DiscoverResult result;
  const std::string uri = FileUri(path, &result.error);
  return uri.empty() ? result : gst::DiscoverUri(uri, timeout);
}

DiscoverResult GstMediaFramework::Identify(const WidePath& path, std::chrono::milliseconds) {
  DiscoverResult result;
  File file;
  if (!gst::StartGStreamer(&result.error) || !file.Open(path, &result.error)) return result;
  return gst::IdentifyFile(file, ToNative(path));
}

DecodersResult GstMediaFramework::FindDecoders(const std::vector<CodingQuestion>& codings,
                                               const DecoderFilter& skipDecoder) {
  return decoders_->Find(codings, skipDecoder);
}

}  // namespace mv::sys
