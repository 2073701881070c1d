// "morvelin /u" as the user runs it: both offers leave the desktop and its MIME cache, other entries
// stay, and the settings no longer ask for the offers.
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempDesktop.h"
#include "support/TestSupport.h"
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
  const auto settings = desktop.dir().Write("config/morvelin/registry.txt",
                                            "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n"
                                            "\"ChAssocFiles\"=dword:00000001\n\"ChAssocDir\"=dword:00000001\n");

  std::string output;
  EXPECT_EQ(test::RunProgram({MORVELIN_BINARY, "/u"}, &output), 255) << output;
  EXPECT_FALSE(std::filesystem::exists(desktop.FilesEntry()));
  EXPECT_FALSE(std::filesystem::exists(desktop.FolderEntry()));
  EXPECT_TRUE(std::filesystem::exists(other));
  const std::string stored = test::ReadFileText(settings);
  EXPECT_NE(stored.find("\"ChAssocFiles\"=dword:00000000"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"ChAssocDir\"=dword:00000000"), std::string::npos) << stored;
  if (test::ProgramInPath("gio")) {
    EXPECT_EQ(test::RunProgram({"gio", "mime", "video/x-msvideo"}, &output), 0);
    EXPECT_EQ(output.find("morvelin"), std::string::npos) << output;
  }

  // Nothing left to remove: the same end, no error.
  EXPECT_EQ(test::RunProgram({MORVELIN_BINARY, "/u"}, &output), 255) << output;
}

}  // namespace
}  // namespace mv
