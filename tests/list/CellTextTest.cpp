/*
 * Checks the list's cell formatters against the texts SetListTexts installs, with the global state
 * reset around each test. These are sizes with units, frame rates, durations, bit rates and the
 * support words.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "list/CellText.h"
#include "support/UiTestTexts.h"

namespace mv {
namespace {

class CellTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetListTexts();
  }
  void TearDown() override { test::ResetGlobalState(); }
};

TEST_F(CellTextTest, SizeTextReducesAboveExactly1024AndShowsDecimalsBelow20) {
  // Worked cases: 1536 is above 1024, so it becomes 1.5 KB, and being under 20 it shows two
  // decimals, "1.50 KB". 20480 gives 20 KB with no decimals. With startUnit 1 the value already
  // counts kilobytes, so 1049600 is 1025 MB and reduces to "1.00 GB".
  struct Case {
    uint32_t value;
    int startUnit;
    const char* text;
  } cases[] = {
      {0, 0, "0.00 B"},          {1024, 0, "1024 B"},       {1025, 0, "1.00 KB"},
      {1536, 0, "1.50 KB"},      {20479, 0, "19.99 KB"},    {20480, 0, "20 KB"},
      {734003200, 0, "700 MB"},  {1048576, 1, "1024 MB"},   {1049600, 1, "1.00 GB"},
      {0xFFFFFFFF, 0, "3.99 GB"}, {0xFFFFFFFF, 1, "3.99 GB"},  // past gigabytes the word stays
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.value, c.startUnit), c.text) << c.value << " unit " << c.startUnit;
}

TEST_F(CellTextTest, RatesDurationsAndSupportWords) {
  // The rate is in thousandths of a frame per second. 23976 gives 23.976, and a whole 25000 drops
  // the fraction.
  EXPECT_EQ(FrameRateText(25000), "25 fps");
  EXPECT_EQ(FrameRateText(23976), "23.976 fps");
  EXPECT_EQ(FrameRateText(29970), "29.970 fps");
  EXPECT_EQ(FrameRateText(25050), "25.050 fps");
  // The argument is seconds: 3725 is 1 h 2 min 5 s, and hours are not capped, so 360000 gives 100
  // hours.
  EXPECT_EQ(DurationText(3725), "1:02:05");
  EXPECT_EQ(DurationText(0), "0:00:00");
  EXPECT_EQ(DurationText(360000), "100:00:00");
  EXPECT_EQ(BitRateText(16000), "128 kb/s");
  EXPECT_EQ(BitRateText(0x20000000), "0 kb/s");  // bytes x 8 wraps in 32 bits, as the record's arithmetic does
  // Only 1 and 0 have words of their own; 2, 7 or any other tested value reads as untested.
  EXPECT_EQ(SupportedText(1), "yes");
  EXPECT_EQ(SupportedText(0), "no");
  EXPECT_EQ(SupportedText(2), "untested");
  EXPECT_EQ(SupportedText(7), "untested");
}

}  // namespace
}  // namespace mv
