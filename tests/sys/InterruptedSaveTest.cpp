// A save of the settings file that is killed after the new file is written and before it replaces
// the old one: the old file must stay whole (or stay absent on a first save), never empty or mixed,
// and the next run must read it without calling it damaged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "sys/linux/FileRegistry.h"

namespace mv::sys {
namespace {

constexpr const char* kKey = "Software\\Morvelin";

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a save of lastPath = value in a child process that is killed just before the rename.
void SaveKilledBeforeRename(const std::string& path, const std::string& value) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileRegistry store(path);
    store.CreateKey(RegRoot::LocalMachine, kKey);
    store.SetValue(RegRoot::LocalMachine, kKey, "szInitDir", RegValue::String(value));
    FileRegistry::SetBeforeRenameHook([] { ::raise(SIGKILL); });
    store.Flush();
    ::_exit(0);  // not reached when the hook ran
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST(InterruptedSave, TheOldFileStaysWholeAndIsReadNextTime) {
  test::TempDir dir;
  const std::string path = (dir.path() / "registry.txt").string();
  {
    FileRegistry first(path);
    first.CreateKey(RegRoot::LocalMachine, kKey);
    first.SetValue(RegRoot::LocalMachine, kKey, "szInitDir", RegValue::String("/old"));
    ASSERT_TRUE(first.Flush());
  }
  const std::string before = ReadText(path);

  SaveKilledBeforeRename(path, "/new");
  EXPECT_EQ(ReadText(path), before);

  testing::internal::CaptureStderr();
  FileRegistry next(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(next.QueryValue(RegRoot::LocalMachine, kKey, "szInitDir")->data,
            RegValue::String("/old").data);
  // The next save goes through, whatever the killed one left beside the file.
  next.SetValue(RegRoot::LocalMachine, kKey, "szInitDir", RegValue::String("/newer"));
  ASSERT_TRUE(next.Flush());
  EXPECT_EQ(FileRegistry(path).QueryValue(RegRoot::LocalMachine, kKey, "szInitDir")->data,
            RegValue::String("/newer").data);
}

TEST(InterruptedSave, AFirstSaveLeavesNoFileRatherThanAnEmptyOne) {
  test::TempDir dir;
  const std::string path = (dir.path() / "morvelin" / "registry.txt").string();
  SaveKilledBeforeRename(path, "/new");
  EXPECT_FALSE(std::filesystem::exists(path));
  testing::internal::CaptureStderr();
  FileRegistry next(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(next.KeyExists(RegRoot::LocalMachine, kKey));
}

}  // namespace
}  // namespace mv::sys
