/*
 * Checks that the semicolon-separated extension list goes into the filter text's %s with blanks
 * between the patterns. Global state is reset on both sides because both inputs are global.
 */
#include "window/FileDialogFilter.h"

#include <gtest/gtest.h>

#include "codecdb/ExtensionList.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

TEST(FileDialogFilter, PatternsAreSeparatedByBlanksInsideTheFilter) {
  test::ResetGlobalState();
  ExtensionList() = "*.avi;*.mpg;*.mkv";
  test::SetLangText(TextId::kFileDialogFilter, "Media files (%s);;All files (*)");
  EXPECT_EQ(FileDialogFilter(), "Media files (*.avi *.mpg *.mkv);;All files (*)");
  ExtensionList().clear();
  test::ResetGlobalState();
}

}  // namespace
}  // namespace mv
