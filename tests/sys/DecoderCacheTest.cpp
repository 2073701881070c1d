// The decoder answers kept between runs: read back under the same stamp, dropped under another, and
// a damaged file costs nothing but its answers.
#include "sys/linux/DecoderCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"

namespace mv::sys {
namespace {

const Coding kH264{false, "", {{"avdec_h264", "/usr/lib/gst/libgstlibav.so"}, {"openh264dec", "/usr/lib/gst/libgstopenh264.so"}}};
const Coding kPcm{true, "Uncompressed PCM audio", {}};

TEST(DecoderCache, AnswersComeBackUnderTheSameStampOnly) {
  test::TempDir dir;
  const std::string path = (dir.path() / "morvelin" / "decoders.txt").string();
  {
    DecoderCache cache(path, "stamp one");
    EXPECT_FALSE(cache.Find(CodeKind::Video, 0x34363248));
    cache.Keep(CodeKind::Video, 0x34363248, kH264);
    cache.Keep(CodeKind::Audio, 0x0001, kPcm);
    cache.Keep(CodeKind::Audio, 0x0160, std::nullopt);  // no decoder: an answer too
  }
  DecoderCache again(path, "stamp one");
  const auto h264 = again.Find(CodeKind::Video, 0x34363248);
  ASSERT_TRUE(h264 && *h264);
  EXPECT_EQ((*h264)->decoders, kH264.decoders);
  const auto pcm = again.Find(CodeKind::Audio, 0x0001);
  ASSERT_TRUE(pcm && *pcm);
  EXPECT_TRUE((*pcm)->raw);
  EXPECT_EQ((*pcm)->name, kPcm.name);
  const auto none = again.Find(CodeKind::Audio, 0x0160);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_FALSE(again.Find(CodeKind::Audio, 0x34363248));  // video and audio codes apart

  DecoderCache other(path, "stamp two");
  EXPECT_FALSE(other.Find(CodeKind::Video, 0x34363248));
  other.Keep(CodeKind::Audio, 0x0055, kPcm);
  EXPECT_FALSE(DecoderCache(path, "stamp one").Find(CodeKind::Audio, 0x0001));  // started afresh
  EXPECT_TRUE(DecoderCache(path, "stamp two").Find(CodeKind::Audio, 0x0055));
}

TEST(DecoderCache, DamagedLinesAndUnwritableNamesAreLetGo) {
  test::TempDir dir;
  const auto path = dir.Write("decoders.txt", "stamp\nV\tzz\t1\nA\t1\t1\t0\tPCM\tonly-an-element\nV\t31\t0\nX\t1\t0\n");
  DecoderCache cache(path.string(), "stamp");
  EXPECT_FALSE(cache.Find(CodeKind::Audio, 1));
  const auto kept = cache.Find(CodeKind::Video, 0x31);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
  // A name with a tab cannot be written as a field: it is answered this run, not kept.
  cache.Keep(CodeKind::Video, 0x32, Coding{false, "a\tb", {}});
  EXPECT_TRUE(cache.Find(CodeKind::Video, 0x32));
  EXPECT_FALSE(DecoderCache(path.string(), "stamp").Find(CodeKind::Video, 0x32));
}

TEST(DecoderCache, TheStampFollowsThePluginFolders) {
  test::TempDir plugins;
  // An hour back, so that the change below moves the time whatever the clock's granularity.
  std::filesystem::last_write_time(plugins.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  setenv("GST_PLUGIN_PATH", plugins.path().c_str(), 1);
  const std::string before = InstalledPluginsStamp();
  EXPECT_EQ(InstalledPluginsStamp(), before);
  plugins.Write("libgstnew.so", "x");  // a plugin installed
  EXPECT_NE(InstalledPluginsStamp(), before);
  unsetenv("GST_PLUGIN_PATH");
}

}  // namespace
}  // namespace mv::sys
