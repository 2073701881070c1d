#include "settings/ProfileIni.h"

#include <filesystem>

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

  EXPECT_EQ(cache.Get(path, "Other").GetInt("Width", 0), 0) << "another section";
  EXPECT_EQ(cache.Get(other, "Quality").GetInt("Width", 0), 800) << "another file";
  std::filesystem::remove(path);
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 7), 7) << "a removed file";
  dir.Write("morvelin.ini", "[Quality]\nWidth=240\n");
  EXPECT_EQ(cache.Get(path, "Quality").GetInt("Width", 7), 240) << "created again";
}

// The stamp and the clock given by the test: a file whose times stay in one step of the file
// system while its contents change, and time that passes without waiting for it.
class CachedIniSectionClock : public ::testing::Test {
 protected:
  static constexpr int64_t kSecond = 1'000'000'000;
  static constexpr int64_t kWritten = 1'700'000'000 * kSecond;

  CachedIniSection Cache() {
    return CachedIniSection({[this](const std::string&) { return stamp; }, [this] { return now; }});
  }
  int Width(CachedIniSection& cache) { return cache.Get(path, "Quality").GetInt("Width", 0); }
  void Rewrite(int width) { dir.Write("morvelin.ini", "[Quality]\nWidth=" + std::to_string(width) + "\n"); }

  test::TempDir dir;
  const std::string path = dir.Write("morvelin.ini", "[Quality]\nWidth=160\n").string();
  sys::FileStamp stamp{true, 1, 1, 20, kWritten, kWritten};
  int64_t now = kWritten;
};

TEST_F(CachedIniSectionClock, ReadsAgainUntilTheLastWriteIsOlderThanTheLargestStep) {
  CachedIniSection cache = Cache();
  EXPECT_EQ(Width(cache), 160);
  // Written again within the same step of the file's times: the stamp cannot tell.
  Rewrite(320);
  now += kSecond;
  EXPECT_EQ(Width(cache), 320);
  now = kWritten + 2 * kSecond + kSecond / 10;  // the write is now older than any step
  EXPECT_EQ(Width(cache), 320);
  // Settled: an unchanged stamp keeps the keys read, even over contents the stamp does not show.
  Rewrite(640);
  now += kSecond;
  EXPECT_EQ(Width(cache), 320);
  stamp.modifiedNs = now;
  EXPECT_EQ(Width(cache), 640);
}

TEST_F(CachedIniSectionClock, AnyMoveOfTheStampReadsAgain) {
  const struct {
    const char* what;
    void (*move)(sys::FileStamp&);
  } cases[] = {
      {"another file renamed over it", [](sys::FileStamp& s) { ++s.inode; }},
      {"another device", [](sys::FileStamp& s) { ++s.device; }},
      {"another size", [](sys::FileStamp& s) { ++s.size; }},
      {"a later write", [](sys::FileStamp& s) { s.modifiedNs += 1; }},
      {"a change of the attributes", [](sys::FileStamp& s) { s.changedNs += 1; }},
      {"gone", [](sys::FileStamp& s) { s = {}; }},
  };
  for (const auto& c : cases) {
    stamp = {true, 1, 1, 20, kWritten, kWritten};
    now = kWritten;
    Rewrite(160);
    CachedIniSection cache = Cache();
    EXPECT_EQ(Width(cache), 160) << c.what;
    now += 3 * kSecond;
    EXPECT_EQ(Width(cache), 160) << c.what;  // settled from here on
    Rewrite(320);
    EXPECT_EQ(Width(cache), 160) << c.what;
    c.move(stamp);
    EXPECT_EQ(Width(cache), 320) << c.what;
  }
}

}  // namespace
}  // namespace mv
