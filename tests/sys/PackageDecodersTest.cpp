// Reading which package provides which GStreamer decoders from apt's package index text.
#include <gtest/gtest.h>

#include "sys/linux/PackageDecoders.h"

namespace mv::sys {
namespace {

// Stanzas end at a blank line or at the end of the text. The decoders field is split at ';', each
// piece is trimmed, and empty pieces are dropped.
TEST(PackageDecoders, KeepsEachPackagesDecoderCapsInTheIndexOrder) {
  const std::vector<PackageDecoders> packages = ParsePackageDecoders(
      "Package: gstreamer1.0-libav\n"
      "Version: 1.22.0-2\n"
      "Gstreamer-Decoders: audio/x-ac3; video/x-h265, alignment=(string)au, stream-format=(string){ hvc1, hev1 }\n"
      "Gstreamer-Elements: avdec_ac3\n"
      "\n"
      "Package: libc6\n"
      "Description: no decoders here\n"
      " Gstreamer-Decoders: a continuation line, not a field\n"
      "\n"
      "package: gstreamer1.0-plugins-good\n"
      "GSTREAMER-DECODERS: audio/x-flac;\n"
      "  audio/x-wavpack ;;\n"
      "Gstreamer-Version: 1.22\n"
      "\n"
      "Package: empty-field\n"
      "Gstreamer-Decoders:   \n");
  // libc6 has the field only on an indented continuation line, and empty-field holds nothing but
  // spaces, so neither stanza appears.
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_EQ(packages[0].package, "gstreamer1.0-libav");
  EXPECT_EQ(packages[0].caps,
            (std::vector<std::string>{"audio/x-ac3",
                                      "video/x-h265, alignment=(string)au, stream-format=(string){ hvc1, hev1 }"}));
  // Field names in any case; a continuation line belongs to the field above it.
  EXPECT_EQ(packages[1].package, "gstreamer1.0-plugins-good");
  // The indented line joins the field above it; its trailing space and the empty piece between
  // ";;" are both dropped.
  EXPECT_EQ(packages[1].caps, (std::vector<std::string>{"audio/x-flac", "audio/x-wavpack"}));
}

TEST(PackageDecoders, AStanzaWithoutItsPackageOrWithAnOverlongFieldIsLeftOut) {
  // One byte over the limit, which is enough to drop the whole stanza.
  const std::string huge(PackageDecoderReader::kMaxFieldBytes + 1, 'x');
  const std::vector<PackageDecoders> packages = ParsePackageDecoders(
      "Gstreamer-Decoders: audio/x-opus\n"
      "\n"
      "Package: too-long\n"
      "Gstreamer-Decoders: " + huge + "\n"
      "\n"
      "Package: last-without-empty-line\r\n"
      "Gstreamer-Decoders: audio/x-vorbis\r\n");
  // The first stanza has no Package line and the second has the overlong field. The last stanza
  // ends without a blank line and uses CRLF line ends, and it is still kept with its '\r' removed.
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].package, "last-without-empty-line");
  EXPECT_EQ(packages[0].caps, std::vector<std::string>{"audio/x-vorbis"});
}

}  // namespace
}  // namespace mv::sys
