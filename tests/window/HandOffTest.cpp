/*
 * Tests the text a second start sends to the running window, and how the window reads it back.
 * HandOffText writes the prefix "Morvelin: " followed by each argument quoted, making relative
 * paths absolute against the given folder. ReadHandOffText accepts only text that begins with that
 * exact prefix, and returns each quoted argument as a UTF-16 path. The fixture sets the media page
 * caption because the reading side refuses everything while that text is empty.
 */
#include "window/HandOff.h"

#include <gtest/gtest.h>

#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

class HandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    // Without this caption ReadHandOffText rejects every text, as the
    // IgnoredUntilTheWindowHasItsTexts test shows.
    test::SetLangText(TextId::kMediaPageCaption, "&Media files");
  }
  void TearDown() override { test::ResetGlobalState(); }
};

TEST_F(HandOffTest, ArgumentsAreQuotedAndRelativePathsThatExistMadeAbsolute) {
  test::TempDir dir;
  dir.Write("clip one.avi", "x");
  const std::string folder = dir.path().string();
  EXPECT_EQ(HandOffText({}, folder), "Morvelin: ");
  EXPECT_EQ(HandOffText({"clip one.avi"}, folder), "Morvelin: \"" + folder + "/clip one.avi\"");
  EXPECT_EQ(HandOffText({"/media/a.avi", "/e"}, folder), "Morvelin: \"/media/a.avi\" \"/e\"");
  // A relative path that does not exist in the folder is sent as given, not joined to it.
  EXPECT_EQ(HandOffText({"missing.avi"}, folder), "Morvelin: \"missing.avi\"");
}

TEST_F(HandOffTest, ReceiverFindsEveryQuotedArgument) {
  using Paths = std::vector<std::u16string>;
  const struct {
    std::string text;
    bool accepted;
    Paths paths;
  } cases[] = {
      {"Morvelin: \"/media/clip one.avi\"", true, {u"/media/clip one.avi"}},
      {"Morvelin: \"/media/f\xC3\xA9te.avi\"", true, {u"/media/f\u00E9te.avi"}},
      {"Morvelin: \"/a.avi\" \"/media/b\"", true, {u"/a.avi", u"/media/b"}},
      {"Morvelin: ", true, {}},        // nothing after the prefix
      {"Morvelin: x", true, {}},       // not quoted
      {"Morvelin: \"", true, {}},     // one quote only
      {"Morvelin: \"\"", true, {}},  // an empty argument
      {"Copied: Morvelin: \"/a.avi\"", false, {}},
      {"morvelin: \"/a.avi\"", false, {}},
      {"Morvelin:", false, {}},
  };
  for (const auto& c : cases) {
    // The prefix alone decides whether the text is accepted; malformed or empty quotes then give
    // no paths rather than a refusal.
    const HandOffRequest request = ReadHandOffText(c.text);
    EXPECT_EQ(request.accepted, c.accepted) << c.text;
    EXPECT_EQ(Paths(request.paths.begin(), request.paths.end()), c.paths) << c.text;
  }
}

TEST_F(HandOffTest, IgnoredUntilTheWindowHasItsTexts) {
  test::SetLangText(TextId::kMediaPageCaption, "");
  EXPECT_FALSE(ReadHandOffText("Morvelin: \"/a.avi\"").accepted);
}

TEST_F(HandOffTest, RoundTripOfArgumentsWithQuotesAndNonUtf8Bytes) {
  const std::string arg = "/media/say \"hi\" \xFF.avi";
  // The folder "/" is passed, but both arguments are absolute already, so the round trip must give
  // back the exact bytes, inner quotes and the non-UTF-8 byte included.
  const HandOffRequest request = ReadHandOffText(HandOffText({arg, "/b"}, "/"));
  ASSERT_EQ(request.paths.size(), 2u);
  EXPECT_EQ(sys::ToNative(request.paths[0]), arg);
  EXPECT_EQ(sys::ToNative(request.paths[1]), "/b");
}

}  // namespace
}  // namespace mv
