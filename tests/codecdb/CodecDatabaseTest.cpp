#include "codecdb/CodecDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codecdb/ExtensionList.h"
#include "core/ReadContainerFile.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

class CodecDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGlobalState(); }
  void TearDown() override { test::ResetGlobalState(); }

  // Writes codecs.xml with the given lines (CRLF line ends, as an editor on another system writes
  // them) and loads it.
  int Load(const std::vector<std::string>& lines, std::vector<size_t>* skipped) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    dir_.Write("codecs.xml", text);
    return LoadCodecDatabase(dir_.path().string(), skipped);
  }

  static std::string Entry(const std::string& code, const std::string& name, const std::string& url) {
    return "  <Codec><Code>" + code + "</Code><Name>" + name + "</Name><Url>" + url + "</Url></Codec>";
  }

  test::TempDir dir_;
};

TEST_F(CodecDatabaseTest, ReadsTheTrickyLinesAsTheFormatSays) {
  const std::string longName(60, 'n');
  std::vector<size_t> skipped;
  ASSERT_EQ(Load({"<?xml version=\"1.0\"?>",
                  Entry("XXXX", "before any section", "u"),  // no section yet: skipped
                  "<FileExtension>*.avi;*.mpg</FileExtension>",
                  "<VideoCodecs>",
                  Entry("MP42", "Unknown video", "http://v/unknown"),
                  Entry("DIVX", "DivX old", "http://v/old"),
                  Entry("div3", "DivX 3", "http://v/div3"),
                  Entry("DIVX", "DivX new", "http://v/new"),
                  Entry("TOOLONG", "not a FourCC", "u"),                                  // skipped
                  "  <Codec><Name>x</Name><Code>ABCD</Code><Url>u</Url></Codec>",        // out of order
                  "  <Codec><Code>ABCD</Code><Name>no link</Name></Codec>",              // no link
                  Entry("LONG", longName, "http://v/long"),
                  "<Codec>" + std::string(kCodecLineMax, ' ') + "</Codec>",              // too long
                  "</VideoCodecs>",
                  "<AudioCodecs>",
                  Entry("0000", "Unknown audio", "http://a/unknown"),
                  Entry(" 0x55", "MPEG Layer 3", "http://a/mp3"),
                  Entry("2000zz", "AC-3", "http://a/ac3"),
                  Entry("zz", "no digits", "u"),                                         // skipped
                  Entry("12345", "low 16 bits", "http://a/wide"),
                  Entry("0161", "Video line in the audio part", "http://a/switch"),
                  Entry("0001", "PCM", "http://a/pcm"),
                  "</AudioCodecs>"},
                 &skipped),
            0);
  EXPECT_EQ(skipped, (std::vector<size_t>{2, 9, 10, 11, 13, 19}));  // line numbers, from 1
  EXPECT_EQ(ExtensionList(), "*.avi;*.mpg");

  // Lower case finds upper case and the reverse; the later of two equal codes wins.
  EXPECT_STREQ(VideoCodecName("DIV3"), "DivX 3");
  EXPECT_STREQ(VideoCodecName("divx"), "DivX new");
  EXPECT_STREQ(VideoCodecUrl("DivX"), "http://v/new");
  // Unknown codes get entry 0.
  EXPECT_STREQ(VideoCodecName("ZZZZ"), "Unknown video");
  EXPECT_STREQ(VideoCodecUrl(""), "http://v/unknown");
  EXPECT_STREQ(VideoCodecName("ABCD"), "Unknown video");
  EXPECT_EQ(std::string(VideoCodecName("LONG")), longName.substr(0, 49));

  EXPECT_STREQ(AudioCodecName(0x0055), "MPEG Layer 3");
  EXPECT_STREQ(AudioCodecUrl(0x2000), "http://a/ac3");
  EXPECT_STREQ(AudioCodecName(0x2345), "low 16 bits");
  EXPECT_STREQ(AudioCodecName(0x7777), "Unknown audio");
  EXPECT_STREQ(AudioCodecUrl(0x7777), "http://a/unknown");
  // The line whose name says "Video" switched the rest of the file to the video table, codes kept as text.
  EXPECT_STREQ(AudioCodecName(0x0161), "Unknown audio");
  EXPECT_STREQ(AudioCodecName(0x0001), "Unknown audio");
  EXPECT_STREQ(VideoCodecName("0161"), "Video line in the audio part");
  EXPECT_STREQ(VideoCodecUrl("0001"), "http://a/pcm");
  EXPECT_EQ(VideoCodecTable().size(), 7u);
  EXPECT_EQ(AudioCodecTable().size(), 4u);
}

TEST_F(CodecDatabaseTest, EntryZeroIsOnlyTheFallback) {
  // Entry 0 is never compared: a lookup of its code that a later entry also has finds the later one,
  // and with entry 0 alone every code gets it.
  ASSERT_EQ(Load({"<Audio>", Entry("55", "fallback", "f"), Entry("55", "later", "l")}, nullptr), 0);
  EXPECT_STREQ(AudioCodecName(0x55), "later");
  ASSERT_EQ(Load({"<Video>", Entry("DIVX", "only", "o")}, nullptr), 0);
  EXPECT_STREQ(VideoCodecName("XVID"), "only");
  EXPECT_STREQ(AudioCodecName(0x55), "") << "a new load replaces the tables; an empty table answers empty";
}

TEST_F(CodecDatabaseTest, ExtensionListIsWholeAndMayLackItsClosingTag) {
  std::string patterns = "*.ext0";
  for (int i = 1; i < 200; ++i) patterns += ";*.ext" + std::to_string(i);  // longer than any codec line
  ASSERT_EQ(Load({"<FileExtension>" + patterns + "</FileExtension>"}, nullptr), 0);
  EXPECT_EQ(ExtensionList(), patterns);
  ASSERT_EQ(Load({"<FileExtension>*.avi;*.ogm"}, nullptr), 0);
  EXPECT_EQ(ExtensionList(), "*.avi;*.ogm");
}

TEST_F(CodecDatabaseTest, MissingFileFailsAndKeepsTheTables) {
  ASSERT_EQ(Load({"<Video>", Entry("DIVX", "DivX", "d")}, nullptr), 0);
  EXPECT_EQ(LoadCodecDatabase((dir_.path() / "nowhere").string()), -1);
  EXPECT_STREQ(VideoCodecName("DIVX"), "DivX");
}

TEST(ShippedCodecDatabase, LoadsEveryLineWithANameAndALinkForEachEntry) {
  test::ResetGlobalState();
  std::vector<size_t> skipped = {0};
  ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR, &skipped), 0);
  EXPECT_TRUE(skipped.empty());
  EXPECT_FALSE(ExtensionList().empty());
  EXPECT_GT(VideoCodecTable().size(), 150u);
  EXPECT_GT(AudioCodecTable().size(), 60u);
  for (const auto& e : VideoCodecTable()) {
    EXPECT_NE(e.name[0], '\0') << e.code;
    EXPECT_EQ(std::string(e.url).rfind("http", 0), 0u) << e.code;
  }
  for (const auto& e : AudioCodecTable()) {
    EXPECT_NE(e.name[0], '\0') << e.tag;
    EXPECT_EQ(std::string(e.url).rfind("http", 0), 0u) << e.tag;
  }
  test::ResetGlobalState();
}

}  // namespace
}  // namespace mv
