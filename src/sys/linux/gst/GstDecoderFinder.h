#pragma once
// Which installed element takes each stream's coding, and what is missing where none does: the
// answer to MediaFramework::FindDecoders. Audio and video need a decoder of rank marginal or above
// (what the playback pipeline would pick from); subtitles a decoder, parser or overlay of any rank
// whose sink takes them. Missing codings are described in GStreamer's own words, with the detail its
// plugin installer takes, and named with the Debian package whose listed decoders take them. The
// element lists and the package indices are read on the first question and kept for the process.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <gst/gst.h>

#include "sys/MediaFramework.h"
#include "sys/linux/PackageDecoders.h"
#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {

using PackageIndexSource = std::function<std::vector<PackageDecoders>()>;

// The package whose decoders take the caps: of those with a caps entry that intersects them, the first
// by name, so that the answer does not depend on the order apt lists its indices in (with several,
// the first by name is as good as any: each provides the decoder). Entries that are no valid caps
// are passed over.
class PackageMatcher {
 public:
  explicit PackageMatcher(std::vector<PackageDecoders> packages);
  // Empty when no package lists a decoder for the caps.
  std::string PackageFor(const GstCaps* caps) const;

 private:
  struct Entry {
    std::string package;
    std::vector<CapsRef> caps;
  };
  std::vector<Entry> entries_;
};

class GstDecoderFinder {
 public:
  // packageIndex: where the packages' decoder lists come from; empty for the system's apt indices.
  explicit GstDecoderFinder(PackageIndexSource packageIndex = {});
  ~GstDecoderFinder();
  GstDecoderFinder(const GstDecoderFinder&) = delete;
  GstDecoderFinder& operator=(const GstDecoderFinder&) = delete;

  DecodersResult Find(const std::vector<CodingQuestion>& codings, const DecoderFilter& skipDecoder);

 private:
  CodingDecoder Answer(const CodingQuestion& coding, const DecoderFilter& skipDecoder);
  std::string PackageFor(const GstCaps* caps);  // reads the indices on first use

  std::mutex mutex_;
  bool listed_ = false;
  std::vector<GstRef<GstElementFactory>> decoders_;   // audio and video, highest rank first
  std::vector<GstRef<GstElementFactory>> subtitles_;  // subtitle takers, highest rank first
  PackageIndexSource packageIndex_;
  std::optional<PackageMatcher> packages_;
};

}  // namespace mv::sys::gst
