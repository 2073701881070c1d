/*
 * Checks HandOffText, which builds a "Morvelin: " message with each argument quoted, and
 * ReadHandOffText, which reads such a message back into a HandOffRequest holding an accepted flag
 * and an optional path. The fixture sets text 60 because the receiver ignores every message while
 * that text is empty.
 */
#include "ui/HandOff.h"

#include <gtest/gtest.h>

#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    LangTexts()[60] = "&Media files";
  }
  void TearDown() override { test::ResetGlobalState(); }
};

TEST_F(HandOffTest, ArgumentsAreQuotedAndRelativePathsThatExistMadeAbsolute) {
  test::TempDir dir;
  dir.Write("clip one.avi", "x");
  const std::string folder = dir.path().string();
  EXPECT_EQ(HandOffText({}, folder), "Morvelin: ");
  // A relative name that exists in the folder gets the folder put in front; a missing one is kept
  // as it was given.
  EXPECT_EQ(HandOffText({"clip one.avi"}, folder), "Morvelin: \"" + folder + "/clip one.avi\"");
  EXPECT_EQ(HandOffText({"/media/a.avi", "/e"}, folder), "Morvelin: \"/media/a.avi\" \"/e\"");
  EXPECT_EQ(HandOffText({"missing.avi"}, folder), "Morvelin: \"missing.avi\"");
}

TEST_F(HandOffTest, ReceiverFindsThePathOnlyInOneQuotedArgument) {
  const struct {
    std::string text;
    bool accepted;
    std::optional<std::u16string> path;
  } cases[] = {
      {"Morvelin: \"/media/clip one.avi\"", true, u"/media/clip one.avi"},
      {"Morvelin: \"/media/f\xC3\xA9te.avi\"", true, u"/media/f\u00E9te.avi"},
      {"Morvelin: ", true, std::nullopt},                       // nothing after the prefix
      {"Morvelin: x", true, u""},                               // too short to hold a quoted path
      {"Morvelin: \"/a.avi\" \"/e\"", true, u"/a.avi\" \"/e"},  // two arguments: no usable path
      {"Copied: Morvelin: \"/a.avi\"", false, std::nullopt},
      {"morvelin: \"/a.avi\"", false, std::nullopt},
      {"Morvelin:", false, std::nullopt},
  };
  // The prefix must match exactly, with the same case and at the very start. After it, the path is
  // whatever lies between the first and the last character, so a single x gives an empty path and
  // two arguments give one string with the inner quotes kept.
  for (const auto& c : cases) {
    const HandOffRequest request = ReadHandOffText(c.text);
    EXPECT_EQ(request.accepted, c.accepted) << c.text;
    EXPECT_EQ(request.path, c.path) << c.text;
  }
}

TEST_F(HandOffTest, IgnoredUntilTheWindowHasItsTexts) {
  LangTexts()[60].clear();
  EXPECT_FALSE(ReadHandOffText("Morvelin: \"/a.avi\"").accepted);
}

TEST_F(HandOffTest, RoundTripOfAnArgumentWithQuotesAndNonUtf8Bytes) {
  const std::string arg = "/media/say \"hi\" \xFF.avi";
  const HandOffRequest request = ReadHandOffText(HandOffText({arg}, "/"));
  ASSERT_TRUE(request.path);
  // Quotes and a 0xFF byte come back as the same native bytes.
  EXPECT_EQ(sys::ToNative(*request.path), arg);
}

}  // namespace
}  // namespace mv
