/*
 * Checks that IniSection::Read keeps one section of an INI file, matched without regard to case or
 * to blanks around its name, and that GetInt parses that section's values or returns the default
 * it is given.
 */
#include "settings/ProfileIni.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mv {
namespace {

TEST(IniSection, ReadsIntegersAsTheProfileReaderDoes) {
  test::TempDir dir;
  const auto path = dir.Write("morvelin.ini",
                              "\xEF\xBB\xBF; thresholds\r\n"
                              "[Video]\r\n"
                              "Plain=1\r\n"
                              "  [ quality ]  \r\n"
                              "Plain = 20\r\n"
                              "plain=99\r\n"
                              "Signed=-5\r\n"
                              "Plus=+7\r\n"
                              "Trailing=25fps\r\n"
                              "Quoted=\"30\"\r\n"
                              "Words=twenty\r\n"
                              "Empty=\r\n"
                              "Huge=4294967297\r\n"
                              "NoEquals\r\n"
                              "[Other]\r\n"
                              "Other=3\r\n")
                          .string();
  // The padded [ quality ] header matches Quality, and the Plain=1 under [Video] is not read.
  const IniSection ini = IniSection::Read(path, "Quality");
  const struct {
    const char* key;
    int32_t expected;
  } cases[] = {{"PLAIN", 20},   {"Signed", -5}, {"Plus", 7},     {"Trailing", 25}, {"Quoted", 30},
               {"Words", -1},   {"Empty", -1},  {"Huge", 1},     {"NoEquals", -1}, {"Other", -1},
               {"Missing", -1}};
  // Keys match without case and the first one wins (20, not 99); leading digits count, as in
  // 25fps, quotes are stripped, and 4294967297 wraps to 1 since it is 2^32 + 1.
  for (const auto& c : cases) EXPECT_EQ(ini.GetInt(c.key, -1), c.expected) << c.key;

  // A missing file and an absent section both leave the default.
  EXPECT_EQ(IniSection::Read((dir.path() / "none.ini").string(), "Quality").GetInt("Plain", 42), 42);
  EXPECT_EQ(IniSection::Read(path, "Absent").GetInt("Plain", 42), 42);
}

}  // namespace
}  // namespace mv
