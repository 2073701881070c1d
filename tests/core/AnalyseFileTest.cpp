#include <gtest/gtest.h>

#include <cstring>

#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "core/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using test::Bytes;

struct AddedRow {
  sys::WidePath caption;
  std::unique_ptr<MovieInfo> record;
  int icon;
};

class AnalyseFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    LangTexts()[1] = "Error: %s in %s";
    LangTexts()[2] = "generic reason";
    LangTexts()[5] = "The file is empty";
    LangTexts()[18] = "cannot create %s";
    Services().addRow = [this](const sys::WidePath& caption, std::unique_ptr<MovieInfo> r, int icon) {
      rows.push_back({caption, std::move(r), icon});
      return static_cast<int>(rows.size()) - 1;
    };
  }
  void TearDown() override { test::ResetGlobalState(); }

  test::TempDir dir;
  test::CapturedMessages messages;
  std::vector<AddedRow> rows;
};

std::vector<uint8_t> AviHead() { return Bytes().text("RIFF").u32(1000).text("AVI LIST").zeros(40); }

TEST_F(AnalyseFileTest, UnrecognisedFileAsksAndCancelSwitchesSilentModeOn) {
  const auto path = dir.Write("noise.bin", std::string(300, 'x'));
  Services().testPlayback = [](const sys::WidePath&, bool nameCodecs) {
    EXPECT_TRUE(nameCodecs);
    SetErrorText("no decoder");
    return -1;
  };
  messages.answer = sys::MessageAnswer::Cancel;
  EXPECT_EQ(AnalyseFile(test::Wide(path), false), kNotRecognised);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error: no decoder in " + path.string());
  EXPECT_EQ(messages.messages[0].buttons, sys::MessageButtons::OkCancel);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(AppSettings().ChSilent, 1);
  EXPECT_TRUE(CheckBoxes().ChSilent);
  // Silent now: the next unrecognised file shows nothing.
  EXPECT_EQ(AnalyseFile(test::Wide(path), false), kNotRecognised);
  EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(AnalyseFileTest, EmptyAndMissingFilesGetNoRowAndAReason) {
  const auto empty = dir.Write("empty.avi", std::string());
  EXPECT_EQ(AnalyseFile(test::Wide(empty), false), kNotRecognised);
  EXPECT_EQ(AnalyseFile(test::Wide(dir.path() / "missing.avi"), false), kNotRecognised);
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, "Error: The file is empty in " + empty.string());
  EXPECT_NE(messages.messages[1].text.find("No such file"), std::string::npos);
  EXPECT_TRUE(rows.empty());
}

TEST_F(AnalyseFileTest, ProbedFilesAreTypedMp3OnlyWhenThePathHoldsLowerCaseMp3) {
  Services().testPlayback = [](const sys::WidePath&, bool) { return 0; };
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"song.MP3", "DSH"}, {"song.mp3", "MP3"}, {"song.mp3.wav", "MP3"}};
  for (const auto& c : cases) {
    rows.clear();
    ASSERT_EQ(AnalyseFile(test::Wide(dir.Write(c.name, std::string(200, '\x55'))), false), kRowAdded);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].record->containerName, c.type) << c.name;
  }
  EXPECT_EQ(rows[0].record->audio[0].formatTag, 0x55);  // MP3 rows get the layer 3 tag
}

TEST_F(AnalyseFileTest, MatroskaGetsTheFailureMessageAndARowFromThePlaybackTest) {
  const auto path = dir.Write("film.mkv", Bytes().u32be(0x1A45DFA3).zeros(60));
  int probeCalls = 0;
  Services().testPlayback = [&](const sys::WidePath&, bool nameCodecs) {
    EXPECT_FALSE(nameCodecs);
    ++probeCalls;
    CurrentRecord().videoSupported = 1;
    return 0;
  };
  ASSERT_EQ(AnalyseFile(test::Wide(path), false), kRowAdded);
  EXPECT_EQ(probeCalls, 1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error: generic reason in " + path.string());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].record->containerType, kContainerMatroska);
  EXPECT_EQ(rows[0].record->videoSupported, 1);
  EXPECT_EQ(CurrentRow(), 0);
}

TEST_F(AnalyseFileTest, FastAnalyseMarksUntestedFlagsAndGivesNoIcon) {
  CheckBoxes().ChFastScan = true;
  Services().readers[kContainerAvi] = [](const sys::WidePath&) {
    SetText(CurrentRecord().videoFourCC, "XVID");
    CurrentRecord().audioCount = 1;
    SetText(CurrentRecord().audio[0].codecName, "MPEG layer 3");
    return 0;
  };
  Services().testPlayback = [](const sys::WidePath&, bool) -> int { ADD_FAILURE() << "probe ran"; return -1; };
  ASSERT_EQ(AnalyseFile(test::Wide(dir.Write("a.avi", AviHead())), false), kRowAdded);
  EXPECT_EQ(rows[0].record->videoSupported, 2);
  EXPECT_EQ(rows[0].record->audio[0].supported, 2);
  EXPECT_EQ(rows[0].icon, -1);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(AnalyseFileTest, DumpsAreAnalysedWithoutProbeOrNewDump) {
  const auto path = dir.Write("clip.avi.hdr", AviHead());
  Services().readers[kContainerAvi] = [](const sys::WidePath&) { return 0; };
  Services().testPlayback = [](const sys::WidePath&, bool) -> int { ADD_FAILURE() << "probe ran"; return -1; };
  ASSERT_EQ(AnalyseFile(test::Wide(path), true), kRowAdded);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "clip.avi.hdr.hdr"));
}

TEST_F(AnalyseFileTest, HidePathCaptionIsTheNameAfterTheLastSlash) {
  AppSettings().ChHidePath = 1;
  Services().readers[kContainerAvi] = [](const sys::WidePath&) { return 0; };
  ASSERT_EQ(AnalyseFile(test::Wide(dir.Write("sub/b.avi", AviHead())), false), kRowAdded);
  EXPECT_EQ(rows[0].caption, u"b.avi");
  EXPECT_EQ(rows[0].record->fileSize, AviHead().size());
  EXPECT_EQ(std::strlen(rows[0].record->fileDate), 19u);
}

TEST(RowIcon, FollowsTheTableInOrder) {
  struct Case {
    int audioOnly, videoSupported, audioCount, audioSupported;
    bool fast;
    int icon;
  } cases[] = {
      {1, 0, 1, 1, false, 4}, {0, 1, 0, 0, false, 5}, {0, 1, 1, 1, true, 5}, {0, 1, 1, 0, true, -1},
      {0, 1, 1, 0, false, 3}, {0, 0, 1, 1, false, 2}, {1, 0, 1, 0, false, 0}, {0, 2, 1, 2, false, 0},
  };
  for (const Case& c : cases) {
    MovieInfo m{};
    m.audioOnly = c.audioOnly;
    m.videoSupported = uint16_t(c.videoSupported);
    m.audioCount = uint16_t(c.audioCount);
    m.audio[0].supported = uint16_t(c.audioSupported);
    EXPECT_EQ(ChooseRowIcon(m, c.fast), c.icon);
  }
}

}  // namespace
}  // namespace mv
