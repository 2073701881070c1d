// The codec checks and the codec inventory against the GStreamer plugins installed here
// (scripts/install-deps.sh installs base, good, bad, ugly and libav).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sys/CodecChecks.h"
#include "sys/linux/DecoderTable.h"
#include "sys/linux/FrameworkCodecChecks.h"
#include "sys/linux/FrameworkCodecInventory.h"
#include "sys/linux/gst/GstFrameworkModule.h"

namespace mv::sys {
namespace {

TEST(FrameworkCodecChecks, InstalledCodingsAndTheirNames) {
  FrameworkCodecChecks checks;
  // Each of these FourCCs has a decoder here, and driver receives the file name of the plugin
  // library that provides it.
  for (const char* fourCC : {"DIVX", "XVID", "MJPG", "H264", "RV40", "WMV3"}) {
    std::string driver;
    EXPECT_TRUE(checks.VideoCodecInstalled(FourCCFromText(fourCC), &driver)) << fourCC;
    EXPECT_TRUE(driver.starts_with("libgst") && driver.ends_with(".so")) << fourCC << ": " << driver;
  }
  std::string driver = "unchanged";
  // Raw YUY2 counts as installed because it needs no decoder.
  EXPECT_TRUE(checks.VideoCodecInstalled(FourCCFromText("YUY2"), &driver)) << "raw video needs no decoder";
  EXPECT_FALSE(checks.VideoCodecInstalled(FourCCFromText("QZ7Y"), &driver));

  struct Tag {
    uint16_t tag;
    const char* name;
  };
  // Each expected name need only appear somewhere inside the reported coding name.
  for (const Tag t : {Tag{0x0001, "PCM"}, Tag{0x0055, "MPEG-1 layer 3"}, Tag{0x2000, "AC-3"},
                      Tag{0x2001, "DTS"}, Tag{0xA006, "Nellymoser"}, Tag{0x704F, "Opus"}, Tag{0xA109, "Speex"},
                      Tag{0xF1AC, "FLAC"}}) {
    std::string name;
    EXPECT_TRUE(checks.AudioTagInstalled(t.tag, &name)) << t.tag;
    EXPECT_NE(name.find(t.name), std::string::npos) << t.tag << ": " << name;
  }
  // A null name pointer is accepted when the caller only wants the answer.
  EXPECT_FALSE(checks.AudioTagInstalled(0x7A7A, nullptr));
}

// The sample entry codes of MP4 and MOV files, and the fixed tags of codings without a WAVE tag,
// whose decoders this machine has: a row marked not supported for them would be wrong.
TEST(FrameworkCodecChecks, IsoMediaCodesOfInstalledDecodersAreSupported) {
  FrameworkCodecChecks checks;
  // ISO media sample entry codes are lowercase, unlike most AVI FourCCs.
  for (const char* code : {"avc1", "avc3", "hvc1", "hev1", "mp4v", "s263", "jpeg", "apch", "ap4h", "vp09", "av01"})
    EXPECT_TRUE(checks.VideoCodecInstalled(FourCCFromText(code), nullptr)) << code;
  for (uint16_t tag : {0x00FF, 0xEAC3, 0x704F, 0xF1AC, 0x6C61})
    EXPECT_TRUE(checks.AudioTagInstalled(tag, nullptr)) << tag;
}

TEST(FrameworkCodecChecks, DisabledFourCCsAndDecodersAreLeftOut) {
  std::vector<std::string> disabled = {"avdec_mpeg4"};
  std::vector<std::string> asked;
  // The first filter disables by FourCC. The second receives each element name, records it in
  // asked, and disables it if it is on the list, or always when the list is empty.
  FrameworkCodecChecks checks([](std::string_view fourCC) { return fourCC == "XVID"; },
                        [&](std::string_view element) {
                          asked.emplace_back(element);
                          return disabled.empty() || std::find(disabled.begin(), disabled.end(), element) != disabled.end();
                        });
  EXPECT_FALSE(checks.VideoCodecInstalled(FourCCFromText("XVID"), nullptr)) << "disabled by its FourCC";
  // DIVX stays unplayable because avdec_mpeg4 is its only decoder.
  EXPECT_FALSE(checks.VideoCodecInstalled(FourCCFromText("DIVX"), nullptr)) << "its only decoder is disabled";
  EXPECT_TRUE(checks.VideoCodecInstalled(FourCCFromText("H264"), nullptr));
  // DecodesFourCC answers from the element name alone, whatever the filters say.
  EXPECT_TRUE(DecodesFourCC("avdec_h264", FourCCFromText("H264")));
  EXPECT_FALSE(DecodesFourCC("avdec_h264", FourCCFromText("XVID")));

  // AC-3 has several decoders here: with the first disabled the next still plays it; with all of them
  // disabled (an empty list here stands for all) it counts as not installed.
  disabled = {};
  asked.clear();
  EXPECT_FALSE(checks.AudioTagInstalled(0x2000, nullptr));
  // With every element disabled, each AC-3 decoder is asked in turn; there must be at least two
  // for the next step to mean anything.
  ASSERT_GE(asked.size(), 2u);
  disabled = {asked.front()};
  // With only the first decoder disabled, a later one still plays the tag.
  EXPECT_TRUE(checks.AudioTagInstalled(0x2000, nullptr));
}

TEST(FrameworkCodecInventory, ReportsTheInstalledDecodersElementsAndPlugins) {
  // The list holds a duplicate, an unknown FourCC and raw YUY2.
  FrameworkCodecInventory inventory([] { return std::vector<std::string>{"H264", "XVID", "QZ7Y", "YUY2", "XVID"}; },
                                    []() -> FrameworkModule* {
                                      // The static is created on the first call and lives until
                                      // the program ends, so the pointer returned stays valid
                                      // after the lambda returns.
                                      static gst::GstFrameworkModule gstreamer;
                                      return &gstreamer;
                                    });
  const CodecReport report = inventory.Report();

  std::vector<std::string> fourCCs;
  for (const InstalledDecoder& d : report.videoDecoders) fourCCs.push_back(d.fourCC);
  // The duplicate XVID is dropped, and so are QZ7Y and YUY2, which have no decoder; the rest keep
  // the order they were listed in.
  EXPECT_EQ(fourCCs, (std::vector<std::string>{"H264", "XVID"})) << "one entry per FourCC with a decoder";

  const auto mp3 = std::find_if(report.audioDecoders.begin(), report.audioDecoders.end(),
                                [](const InstalledDecoder& d) { return d.formatTag == 0x0055; });
  ASSERT_NE(mp3, report.audioDecoders.end());
  EXPECT_NE(mp3->codingName.find("layer 3"), std::string::npos);

  const auto h264 = std::find_if(report.playbackElements.begin(), report.playbackElements.end(),
                                 [](const InstalledElement& e) { return e.name == "avdec_h264"; });
  ASSERT_NE(h264, report.playbackElements.end());
  EXPECT_TRUE(h264->file.ends_with("libgstlibav.so"));
  EXPECT_TRUE(std::any_of(report.otherElements.begin(), report.otherElements.end(),
                          [](const InstalledElement& e) { return e.name == "videoconvert"; }));
  // A plugin is matched to the element through the same library file.
  const auto libav = std::find_if(report.plugins.begin(), report.plugins.end(),
                                  [&](const InstalledPlugin& p) { return p.file == h264->file; });
  ASSERT_NE(libav, report.plugins.end());
  EXPECT_FALSE(libav->version.empty());
  EXPECT_FALSE(libav->package.empty());
  EXPECT_FALSE(report.pluginFolder.empty());
}

}  // namespace
}  // namespace mv::sys
