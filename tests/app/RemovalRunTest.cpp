// "morvelin /u" as the user runs it: both offers leave the desktop, other entries stay.
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempDesktop.h"
#include "sys/ShellAssociations.h"

namespace mv {
namespace {

TEST(RemovalRun, SlashUAloneRemovesBothOffersAndEndsWithMinusOne) {
  test::TempDesktop desktop;
  sys::ShellAssociations& shell = sys::Associations();
  ASSERT_TRUE(shell.AddVerb(sys::ShellVerbKind::Files, shell.FileTypesOfExtensions({".AVI", ".MPG", ".OGG"}),
                            "Analyse", MORVELIN_BINARY));
  ASSERT_TRUE(shell.AddVerb(sys::ShellVerbKind::Folders, {shell.FolderFileType()}, "Analyse folder", MORVELIN_BINARY));
  const auto other = desktop.dir().Write("data/applications/other.desktop", "[Desktop Entry]\n");
  ASSERT_TRUE(std::filesystem::exists(desktop.FilesEntry()));

  std::string output;
  EXPECT_EQ(test::RunProgram({MORVELIN_BINARY, "/u"}, &output), 255) << output;
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  EXPECT_FALSE(std::filesystem::exists(desktop.FolderEntry()));
  EXPECT_TRUE(std::filesystem::exists(other));

  // Nothing left to remove: the same end, no error.
  EXPECT_EQ(test::RunProgram({MORVELIN_BINARY, "/u"}, &output), 255) << output;
}

}  // namespace
}  // namespace mv
