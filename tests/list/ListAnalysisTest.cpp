#include "list/ListAnalysis.h"

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// The settings' owner as the list's analysis sees it: asked for silence, it grants it or not.
class Owner final : public ListAnalysisObserver {
 public:
  void SilenceAsked() override {
    ++asked;
    if (grants) silent = true;
  }
  void FileNotAnalysed(const sys::WidePath&, const std::string& why) override { reasons.push_back(why); }

  bool grants = false;
  bool silent = false;
  int asked = 0;
  std::vector<std::string> reasons;
};

// An unrecognised file asks, with OK and Cancel, whether to go on saying so; Cancel asks the owner of
// the settings for silence, and the list's analysis switches nothing itself.
TEST(ListAnalysisTest, CancelOnAQuestionAsksTheSettingsOwnerForSilence) {
  test::ResetGlobalState();
  test::SetLangText(TextId::kFileError, "%s (file: %s)");
  test::TempDir dir;
  const std::string noise = dir.Write("noise.bin", std::string(300, 'x')).string();
  test::AnalysisHarness harness;
  harness.services.testPlayback = [](const sys::WidePath&, MovieInfo&, bool, std::string& reason) {
    reason = "no decoder";
    return -1;
  };
  test::CapturedMessages shown;
  shown.answer = sys::MessageAnswer::Cancel;
  FileList list;
  Owner owner;
  ListAnalysis analysis(list, harness.services, &owner);
  analysis.SetOptions([&owner] { return AnalysisOptions{owner.silent, false, false}; });

  EXPECT_EQ(analysis.AnalyseFile(sys::FromNative(noise), false), kNotRecognised);
  ASSERT_EQ(shown.messages.size(), 1u);
  EXPECT_EQ(shown.messages[0].text, "no decoder (file: " + noise + ")");
  EXPECT_EQ(shown.messages[0].buttons, sys::MessageButtons::OkCancel);
  EXPECT_EQ(owner.reasons, std::vector<std::string>{shown.messages[0].text}) << "the reason is the last message";
  EXPECT_EQ(owner.asked, 1);
  EXPECT_EQ(AppSettings().ChSilent, 0);
  EXPECT_FALSE(CheckBoxes().ChSilent);

  // Not granted: the next file asks again. Granted: the files after it say nothing.
  analysis.AnalyseFile(sys::FromNative(noise), false);
  EXPECT_EQ(shown.messages.size(), 2u);
  owner.grants = true;
  analysis.AnalyseFiles({sys::FromNative(noise), sys::FromNative(noise)}, false);
  EXPECT_EQ(shown.messages.size(), 3u);
  EXPECT_EQ(owner.asked, 3);
  EXPECT_TRUE(owner.silent);
  test::ResetGlobalState();
}

}  // namespace
}  // namespace mv
