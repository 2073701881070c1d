/*
 * Calls ScanFolder directly and records, in order, each path it hands to the visitor relative to
 * the scanned folder. The tests cover the ';'-separated extension filter, files coming before
 * subfolders, dot folders being skipped, folder links being entered once, the visitor stopping the
 * scan, FIFOs never being opened, and folders too deep for PATH_MAX.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "core/Analysis.h"
#include "sys/File.h"
#include "support/DeepChain.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// Records the order of the files the scan hands over (relative to the scanned folder).
class ScanFolderTest : public ::testing::Test {
 protected:
  // The trailing '/' lets substr(root.size()) give a name with no leading separator.
  void SetUp() override { root = dir.path().string() + "/"; }
  void Scan(bool recursive) {
    // The visitor returns true so that the whole tree is scanned.
    ScanFolder(test::Wide(dir.path()), recursive, "*.avi;*.mpg;*.mpeg", [this](const sys::WidePath& file) {
      seen.push_back(sys::ToNative(file).substr(root.size()));
      return true;
    });
  }
  void Avi(const std::string& name) {
    // Twelve bytes: "RIFF", a 32-bit size and "AVI ".
    dir.Write(name, test::Bytes().text("RIFF").u32(4).text("AVI ").data());
  }

  test::TempDir dir;
  std::string root;
  std::vector<std::string> seen;
};

TEST_F(ScanFolderTest, ExtensionFilterIsASubstringTestOnTheLowerCasedExtension) {
  for (const char* name : {"a.avi", "b.AVI", "c.mp", "d.mpe", "e.peg", "f.txt", "g.a", "noext", ".hidden.avi", "h.avi.bak"})
    Avi(name);
  Scan(false);
  std::sort(seen.begin(), seen.end());
  // b.AVI shows the test ignores case, and h.avi.bak shows only the last extension is checked.
  EXPECT_EQ(seen, (std::vector<std::string>{"a.avi", "b.AVI", "c.mp", "d.mpe"}));
  // ".peg" is no substring of "*.mpeg" (the dot comes with the extension), so e.peg is left out.
}

TEST_F(ScanFolderTest, FilesComeBeforeSubfoldersAndDotFoldersAreNotEntered) {
  Avi("top.avi");
  Avi("sub/inner.avi");
  Avi("sub/deeper/deep.avi");
  Avi(".cache/skipped.avi");
  Scan(true);
  // Each folder's files come before its subfolders, so inner.avi is seen before anything under
  // deeper.
  EXPECT_EQ(seen, (std::vector<std::string>{"top.avi", "sub/inner.avi", "sub/deeper/deep.avi"}));

  seen.clear();
  Scan(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"top.avi"}));
}

TEST_F(ScanFolderTest, LinksBackToAParentAreEnteredOnce) {
  Avi("sub/inner.avi");
  std::filesystem::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop");
  std::filesystem::create_directory_symlink(dir.path() / "sub", dir.path() / "alias");
  Scan(true);
  // sub is reachable three ways (directly, through alias, and through sub/loop back to the root),
  // yet inner.avi is seen once.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScanFolderTest, StopsWhenTheVisitorSaysSo) {
  for (const char* name : {"a.avi", "b.avi", "sub/c.avi"}) Avi(name);
  int visits = 0;
  ScanFolder(test::Wide(dir.path()), true, "*.avi", [&](const sys::WidePath&) { return ++visits < 2; });
  // The visitor returns false on its second call, and no third call follows, not even for the
  // subfolder.
  EXPECT_EQ(visits, 2);
}

TEST_F(ScanFolderTest, PipesAndOtherSpecialFilesAreNeverOpened) {
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.avi").c_str(), 0600), 0);
  Avi("real.avi");
  Scan(false);  // would block forever if the FIFO were opened
  EXPECT_EQ(seen, (std::vector<std::string>{"real.avi"}));
}

using test::DeepChain;

TEST_F(ScanFolderTest, FoldersDeeperThanAPathCanNameAreReachedAndTheirFilesOpened) {
  const DeepChain chain(dir.path(), 25);  // about 5,000 characters
  ASSERT_GT(chain.File().size(), size_t(PATH_MAX));
  Scan(true);
  ASSERT_EQ(seen.size(), 1u);
  // The caption names the file by its whole path, longer than PATH_MAX.
  EXPECT_EQ(root + seen[0], chain.File());
  sys::File file;
  std::string reason;
  EXPECT_TRUE(file.Open(sys::FromNative(chain.File()), &reason)) << reason;
  EXPECT_EQ(file.Size(), 12u);
}

}  // namespace
}  // namespace mv
