/*
 * Checks that AnalysisMessageText turns an AnalysisMessage, which is a text message plus an
 * optional file path, into the words shown. It uses language texts that SetUp installs after
 * resetting the global state. The cases cover literal words, a language text filled with its
 * argument, and a file's error wrapped by the kFileError format. They also cover a reason cut on a
 * character boundary.
 */
#include "list/AnalysisMessageText.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mv {
namespace {

class AnalysisMessageTextTest : public ::testing::Test {
 protected:
  // The formats use %s, so each argument's place can be seen in the result. TearDown resets the
  // state again, so these texts do not carry over into other tests.
  void SetUp() override {
    test::ResetGlobalState();
    test::SetLangText(TextId::kFileError, "%s (file: %s)");
    test::SetLangText(TextId::kFileEmpty, "The file is empty");
    test::SetLangText(TextId::kAviShorterThanHeader, "%s is short");
  }
  void TearDown() override { test::ResetGlobalState(); }
};

TEST_F(AnalysisMessageTextTest, SaysTheMessageInTheLanguageOfTheMoment) {
  // A reason of 98 bytes, then a two-byte character that would end past byte 99: it is left out whole.
  const std::string longReason = std::string(98, 'r') + "\xc3\xa9" + "tail";
  const struct {
    const char* what;
    AnalysisMessage message;
    std::string said;
  } cases[] = {
      {"literal words", {TextMessage::Literal("the framework's words"), {}}, "the framework's words"},
      {"a text with its argument", {TextMessage::Of(TextId::kAviShorterThanHeader, {"/m/a.avi"}), {}}, "/m/a.avi is short"},
      {"a file's error", {TextMessage::Of(TextId::kFileEmpty), "/m/e.avi"}, "The file is empty (file: /m/e.avi)"},
      {"a file's error in the system's words", {TextMessage::Literal("Permission denied"), "/m/p.avi"},
       "Permission denied (file: /m/p.avi)"},
      {"a long reason is cut to 99 bytes on a character's edge", {TextMessage::Literal(longReason), "/m/l.avi"},
       std::string(98, 'r') + " (file: /m/l.avi)"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnalysisMessageText(c.message), c.said) << c.what;
  // kFileEmpty is changed after the message kind is chosen, and the new words come out. So the
  // text is looked up when the message is formatted, not when it is built.
  test::SetLangText(TextId::kFileEmpty, "Datei leer");
  EXPECT_EQ(AnalysisMessageText({TextMessage::Of(TextId::kFileEmpty), {}}), "Datei leer") << "formatted when said";
}

}  // namespace
}  // namespace mv
