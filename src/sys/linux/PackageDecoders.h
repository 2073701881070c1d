#pragma once
// Which Debian package provides which GStreamer decoders, from apt's package indices: a plugin
// package's stanza lists the caps its decoders take in its `Gstreamer-Decoders:` field, caps strings
// separated by "; ". The indices are read through apt's own tools (any compression apt keeps them in),
// each started with a fixed argument vector and no shell.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace mv::sys {

struct PackageDecoders {
  std::string package;
  std::vector<std::string> caps;  // one caps string per entry of the field, as written
};

// Gathers the packages that list decoders from index text fed line by line (stanzas of "Field: value"
// lines, continuation lines starting with a space, stanzas separated by empty lines). Bounded: a field
// longer than kMaxFieldBytes and packages beyond kMaxPackages are left out.
class PackageDecoderReader {
 public:
  static constexpr size_t kMaxFieldBytes = 256 * 1024;
  static constexpr size_t kMaxPackages = 4096;

  void Line(std::string_view line);
  // Ends the last stanza and hands over what was gathered, in the indices' order.
  std::vector<PackageDecoders> Finish();

 private:
  void EndStanza();

  std::vector<PackageDecoders> packages_;
  std::string package_;
  std::string decoders_;
  bool inDecoders_ = false;   // continuation lines belong to the decoders field
  bool tooLong_ = false;
};

// The same for a whole text.
std::vector<PackageDecoders> ParsePackageDecoders(std::string_view text);

// The packages of every package index apt keeps on this machine (`apt-get indextargets`, each file
// decompressed by `apt-helper cat-file`); empty when apt or its lists are absent. Each index is read
// to its end once, at most kMaxIndexBytes of it, and all of them within kIndexReadingTime (Debian's
// main index takes a fifth of a second here): an index not read by then names no package, so that the
// question about decoders, which waits for this, is answered in its time.
inline constexpr size_t kMaxIndexBytes = size_t(512) << 20;
inline constexpr std::chrono::seconds kIndexReadingTime{5};
std::vector<PackageDecoders> ReadSystemPackageDecoders();

}  // namespace mv::sys
