// The type detections kept between runs: a kept answer comes back field for field, damaged lines cost
// nothing but themselves, and what a line cannot hold (a failure, a tab in a name) is not kept.
#include "sys/linux/IdentifyCache.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mv::sys {
namespace {

// Compares every field one by one, so a round trip that drops or shifts a single column fails on
// the field it touched.
void ExpectSameStream(const DiscoveredStream& a, const DiscoveredStream& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.lengthSeconds, b.lengthSeconds);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.frameRateNum, b.frameRateNum);
  EXPECT_EQ(a.frameRateDen, b.frameRateDen);
  EXPECT_EQ(a.bitRate, b.bitRate);
  EXPECT_EQ(a.formatTag, b.formatTag);
  EXPECT_EQ(a.channels, b.channels);
  EXPECT_EQ(a.sampleRate, b.sampleRate);
  EXPECT_EQ(a.byteRate, b.byteRate);
  EXPECT_EQ(a.fourCC, b.fourCC);
  EXPECT_EQ(a.codingName, b.codingName);
}

// The first line is the stamp given to the constructor. Each later line is a tab-separated record:
// the key, then the kind, then numeric columns (width second, the format tag seventh), the length
// as a hexadecimal float, an empty FourCC and the coding name. For k1, kind 1 reads back as Audio
// and 85, 2, 44100 and 16000 fill formatTag, channels, sampleRate and byteRate.
TEST(IdentifyCache, KeptAnswersComeBackWholeAndDamagedLinesAreLetGo) {
  test::TempDir dir;
  const auto path = dir.Write("identified.txt",
                              "stamp\n"
                              "k1\t1\t0\t0\t0\t0\t0\t85\t2\t44100\t16000\t0x0p+0\t\tMPEG-1 Layer 3\n"  // kept
                              "k2\t9\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x0p+0\t\tkind out of range\n"
                              "k3\t0\t-1\t0\t0\t0\t0\t0\t0\t0\t0\t0x0p+0\t\tnegative width\n"
                              "k4\t0\t0\t0\t0\t0\t0\t70000\t0\t0\t0\t0x0p+0\t\ttag too large\n"
                              "k5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tnan?\t\tlength not a number\n"
                              "k6\t0\t0\t0\n"
                              "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0x0p+0\t\tno key\n");
  IdentifyCache cache(path.string(), "stamp");
  const auto kept = cache.Find("k1");
  // A kept answer comes back as a success holding exactly the one stream of its line.
  ASSERT_TRUE(kept && kept->ok && kept->streams.size() == 1);
  ExpectSameStream(kept->streams[0], {.kind = StreamKind::Audio, .formatTag = 85, .channels = 2, .sampleRate = 44100,
                                      .byteRate = 16000, .codingName = "MPEG-1 Layer 3"});
  // Each damaged line gives no entry, the keyless line included, while k1 above was still found:
  // damage costs only the line it is on.
  for (const char* key : {"k2", "k3", "k4", "k5", "k6", ""}) EXPECT_FALSE(cache.Find(key)) << key;

  // 0.1 has no exact binary form, so the exact equality in ExpectSameStream passes only if the
  // length column keeps every bit, as the hexadecimal float form does.
  const DiscoveredStream video{.kind = StreamKind::Video, .lengthSeconds = 0.1, .width = 1920, .height = 1080,
                               .frameRateNum = 30000, .frameRateDen = 1001, .bitRate = 8000000, .fourCC = "H264",
                               .codingName = "H.264"};
  cache.Keep("v", {true, "", {video}});
  cache.Keep("failed", {false, "the worker ended", {}});
  DiscoveredStream tabbed = video;
  tabbed.codingName = "a\tb";
  cache.Keep("tabbed", {true, "", {tabbed}});
  // cache is still alive here, so what Keep added must already be in the file when later reads it.
  IdentifyCache later(path.string(), "stamp");
  const auto back = later.Find("v");
  ASSERT_TRUE(back && back->streams.size() == 1);
  ExpectSameStream(back->streams[0], video);
  // The line that was already kept survives the rewrite made by the Keep calls.
  EXPECT_TRUE(later.Find("k1"));
  // A failed answer is not kept, so the next run asks again.
  EXPECT_FALSE(later.Find("failed"));
  // A tab inside the coding name would split the line into extra columns, so that answer is not
  // kept at all.
  EXPECT_FALSE(later.Find("tabbed"));
}

}  // namespace
}  // namespace mv::sys
