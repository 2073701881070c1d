// Which installed element takes a stream's coding, and what is missing and which package provides it
// where none does: on the real GStreamer registry, with package indices made up here.
#include <gtest/gtest.h>

#include "sys/linux/gst/GstCodingCaps.h"
#include "sys/linux/gst/GstDecoderFinder.h"
#include "sys/linux/gst/GstRef.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {
namespace {

using Kind = CodingQuestion::Kind;
using State = CodingDecoder::State;

CapsRef Caps(const char* text) { return CapsRef(gst_caps_from_string(text)); }

std::string CapsText(const CodingQuestion& coding) {
  const CapsRef caps(CapsOfCoding(coding));
  if (!caps) return "(none)";
  const TextRef text(gst_caps_to_string(caps.get()));
  return text.get();
}

TEST(GstCodingCaps, EveryCodecNameHasFixedCapsAndCodesFallBackToTheRiffMapping) {
  ASSERT_TRUE(StartGStreamer(nullptr));
  for (const char* codec : {"h264", "hevc", "av1", "vp9", "mpeg2video", "mpeg4", "aac", "mp3", "ac3", "eac3", "dts",
                            "opus", "vorbis", "flac", "pcm_s16le", "subrip", "ass", "webvtt", "mov_text",
                            "dvd_subtitle", "hdmv_pgs_subtitle", "dvb_subtitle", "dvb_teletext"}) {
    SCOPED_TRACE(codec);
    const char* text = CapsTextOfCodec(codec);
    ASSERT_NE(text, nullptr);
    const CapsRef caps = Caps(text);
    ASSERT_TRUE(caps && gst_caps_is_fixed(caps.get())) << text;
  }
  const struct {
    CodingQuestion coding;
    const char* caps;
  } cases[] = {
      {{Kind::Video, "hevc", "hvc1", 0}, "video/x-h265"},
      {{Kind::Audio, "aac", "", 0xFF}, "audio/mpeg, mpegversion=(int)4"},
      {{Kind::Audio, "pcm_s24le", "", 1}, "audio/x-raw"},
      {{Kind::Subtitle, "hdmv_pgs_subtitle", "", 0}, "subpicture/x-pgs"},
      // A name not in the table: the FourCC or the format tag decides.
      {{Kind::Video, "", "H264", 0}, "video/x-h264"},
      {{Kind::Video, "someday", "hev1", 0}, "video/x-h265"},
      {{Kind::Audio, "", "", 0x2000}, "audio/x-ac3"},
      {{Kind::Audio, "", "", 0}, "(none)"},
      {{Kind::Video, "", "ZZZZ", 0}, "(none)"},
      {{Kind::Subtitle, "some_new_subtitle", "", 0}, "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coding.codec + "/" + c.coding.fourCC + "/" + std::to_string(c.coding.formatTag));
    EXPECT_EQ(CapsText(c.coding).substr(0, std::string_view(c.caps).size()), c.caps);
  }
}

TEST(GstPackageMatcher, NamesThePackageWhoseListedCapsIntersectFirstByName) {
  ASSERT_TRUE(StartGStreamer(nullptr));
  const PackageMatcher matcher({
      {"pkg-z", {"video/x-h265"}},
      {"broken-entries", {"this is no caps ((", "audio/x-opus, channels=(int)[ 1, 2 ]"}},
      {"pkg-a", {"audio/x-ac3", "video/x-h265, alignment=(string)au, stream-format=(string){ hvc1, byte-stream }"}},
      {"pkg-wma", {"audio/x-wma, wmaversion=(int)[ 1, 2 ]"}},
  });
  const struct {
    const char* missing;
    const char* package;
  } cases[] = {
      {"video/x-h265", "pkg-a"},  // a field the missing caps lack does not stand in the way
      {"video/x-h265, stream-format=(string)hev1", "pkg-z"},  // a value outside the list does
      {"audio/x-opus, channels=(int)2", "broken-entries"},     // the valid entry of a package counts
      {"audio/x-opus, channels=(int)6", ""},
      {"audio/x-wma, wmaversion=(int)2", "pkg-wma"},
      {"audio/x-wma, wmaversion=(int)3", ""},
      {"video/x-vp9", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    EXPECT_EQ(matcher.PackageFor(Caps(c.missing).get()), c.package);
  }
}

TEST(GstDecoderFinder, FindsTheDecoderOrSaysWhatIsMissingAndWhichPackageHasIt) {
  int indexReads = 0;
  GstDecoderFinder finder([&indexReads] {
    ++indexReads;
    return std::vector<PackageDecoders>{{"made-up-hevc", {"video/x-h265"}}, {"made-up-av1", {"video/x-av1"}}};
  });
  const std::vector<CodingQuestion> codings = {
      {Kind::Video, "h264", "H264", 0},
      {Kind::Audio, "pcm_s16le", "", 1},
      {Kind::Audio, "vorbis", "", 0},
      {Kind::Video, "hevc", "hvc1", 0},
      {Kind::Other, "ttf", "", 0},
  };
  const DecodersResult all = finder.Find(codings, {});
  ASSERT_TRUE(all.ok) << all.error;
  ASSERT_EQ(all.codings.size(), codings.size());
  EXPECT_EQ(all.codings[0].state, State::Found);
  EXPECT_FALSE(all.codings[0].element.empty());
  EXPECT_EQ(all.codings[1].state, State::Found);  // PCM plays as it is
  EXPECT_EQ(all.codings[1].element, "");
  EXPECT_EQ(all.codings[2].state, State::Found);
  EXPECT_EQ(all.codings[4].state, State::Unknown);
  EXPECT_EQ(indexReads, 0) << "the indices are read only for a missing decoder";

  // Every video decoder left out, as the user can on the codecs page: the video codings are missing.
  std::vector<std::string> asked;
  const DecodersResult without = finder.Find(codings, [&asked](std::string_view name) {
    asked.emplace_back(name);
    return name.find("vorbis") == std::string_view::npos;
  });
  ASSERT_TRUE(without.ok);
  EXPECT_EQ(without.codings[2].state, State::Found);
  EXPECT_NE(without.codings[2].element.find("vorbis"), std::string::npos);
  const CodingDecoder& h264 = without.codings[0];
  EXPECT_EQ(h264.state, State::Missing);
  EXPECT_NE(h264.missing.find("H.264"), std::string::npos) << h264.missing;
  EXPECT_NE(h264.installerDetail.find("decoder-video/x-h264"), std::string::npos) << h264.installerDetail;
  EXPECT_EQ(h264.package, "");  // no made-up package lists it
  const CodingDecoder& hevc = without.codings[3];
  EXPECT_EQ(hevc.state, State::Missing);
  EXPECT_NE(hevc.missing.find("H.265"), std::string::npos) << hevc.missing;
  EXPECT_EQ(hevc.package, "made-up-hevc");
  EXPECT_EQ(indexReads, 1);
  EXPECT_FALSE(asked.empty());
}

// Plain text subtitles: kateenc takes them, but an encoder plays nothing; the answer is an element
// that parses or renders them, or what is missing.
TEST(GstDecoderFinder, NoEncoderAnswersForSubtitles) {
  GstDecoderFinder finder([] { return std::vector<PackageDecoders>{}; });
  const DecodersResult found = finder.Find({{Kind::Subtitle, "subrip", "", 0}, {Kind::Subtitle, "ass", "", 0}}, {});
  ASSERT_TRUE(found.ok) << found.error;
  for (const CodingDecoder& coding : found.codings) {
    SCOPED_TRACE(coding.element);
    GstRef<GstElementFactory> factory(gst_element_factory_find(coding.element.c_str()));
    if (coding.state != State::Found || !factory) continue;
    const std::string klass = gst_element_factory_get_metadata(factory.get(), GST_ELEMENT_METADATA_KLASS);
    EXPECT_EQ(klass.find("Encoder"), std::string::npos) << klass;
  }
}

}  // namespace
}  // namespace mv::sys::gst
