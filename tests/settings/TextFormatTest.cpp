#include <gtest/gtest.h>

#include "settings/TextFormat.h"

namespace mv {
namespace {

TEST(TextFormat, FormatsTheAcceptedConversions) {
  EXPECT_EQ(FormatText("%s in %s", {"bad header", "/x/y.avi"}), "bad header in /x/y.avi");
  EXPECT_EQ(FormatText("%d.%03d fps", {23, 976}), "23.976 fps");
  EXPECT_EQ(FormatText("0x%04X %x %u %c", {0x55, 255, -1, 'A'}), "0x0055 ff 4294967295 A");
  EXPECT_EQ(FormatText("[%-5s|%5.2s|%ld]", {"ab", "xyz", 7}), "[ab   |   xy|7]");
  EXPECT_EQ(FormatText("100 %%", {}), "100 %");
}

TEST(TextFormat, HostileFormatsRenderLiterallyAndNeverReadMissingArguments) {
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"%s %s %s", "one %s %s"},                 // more placeholders than arguments
      {"%d", "%d"},                              // a text where a number is due
      {"%n%p%f", "%n%p%f"},                      // conversions that are not accepted
      {"%99999999d", "%99999999d"},              // absurd widths are not honoured
      {"%.99999999s", "%.99999999s"},
      {"trailing %", "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, {"one"}), c.expected) << c.format;
  // Arguments bind by position: a wrong type in one place does not shift the others.
  EXPECT_EQ(FormatText("%d and %s", {"text", "second"}), "%d and second");
}

}  // namespace
}  // namespace mv
