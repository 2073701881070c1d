#include "settings/ProfileIni.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "settings/CachedIniSection.h"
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
  const IniSection ini = IniSection::Read(path, "Quality");
  const struct {
    const char* key;
    int32_t expected;
  } cases[] = {{"PLAIN", 20},   {"Signed", -5}, {"Plus", 7},     {"Trailing", 25}, {"Quoted", 30},
               {"Words", -1},   {"Empty", -1},  {"Huge", 1},     {"NoEquals", -1}, {"Other", -1},
               {"Missing", -1}};
  for (const auto& c : cases) EXPECT_EQ(ini.GetInt(c.key, -1), c.expected) << c.key;

  EXPECT_EQ(IniSection::Read((dir.path() / "none.ini").string(), "Quality").GetInt("Plain", 42), 42);
  EXPECT_EQ(IniSection::Read(path, "Absent").GetInt("Plain", 42), 42);
}

TEST(CachedIniSection, AnEditIsSeenAtTheNextRead) {
  test::TempDir dir;
  const std::string path = dir.Write("morvelin.ini", "[Quality]\nWidth=160\n").string();
  const std::string other = dir.Write("other.ini", "[Quality]\nWidth=800\n").string();
  CachedIniSection cache;
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 0), 160);
  // Rewritten at once with the same size: the file's times may not have moved at all.
  dir.Write("morvelin.ini", "[Quality]\nWidth=320\n");
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 0), 320);

  // Once the last write is older than any step of file times, an unchanged stamp keeps the keys;
  // any write still shows.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 0), 320);
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 0), 320);
  dir.Write("morvelin.ini", "[Quality]\nWidth=640\n");
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 0), 640);

  EXPECT_EQ(cache.Get(path, "Other").GetInt("Width", 0), 0) << "another section";
  EXPECT_EQ(cache.Get(other, "Quality").GetInt("Width", 0), 800) << "another file";
  std::filesystem::remove(path);
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 7), 7) << "a removed file";
  dir.Write("morvelin.ini", "[Quality]\nWidth=240\n");
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 7), 240) << "created again";
}

}  // namespace
}  // namespace mv
