#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// Records the order of analysed files (relative to the scanned folder) through a fake reader.
class ScanFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    ExtensionList() = "*.avi;*.mpg;*.mpeg";
    Services().readers[kContainerAvi] = [](const sys::WidePath&) { return 0; };
    Services().addRow = [this](const sys::WidePath& caption, std::unique_ptr<MovieInfo>, int) {
      seen.push_back(sys::ToNative(caption).substr(root.size()));
      return 0;
    };
    root = dir.path().string() + "/";
  }
  void TearDown() override {
    test::ResetGlobalState();
    ExtensionList().clear();
  }
  void Avi(const std::string& name) {
    dir.Write(name, test::Bytes().text("RIFF").u32(4).text("AVI ").data());
  }

  test::TempDir dir;
  std::string root;
  std::vector<std::string> seen;
};

TEST_F(ScanFolderTest, ExtensionFilterIsASubstringTestOnTheLowerCasedExtension) {
  for (const char* name : {"a.avi", "b.AVI", "c.mp", "d.mpe", "e.peg", "f.txt", "g.a", "noext", ".hidden.avi", "h.avi.bak"})
    Avi(name);
  ScanFolder(test::Wide(dir.path()), false, false);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a.avi", "b.AVI", "c.mp", "d.mpe"}));
  // ".peg" is no substring of "*.mpeg" (the dot comes with the extension), so e.peg is left out.
}

TEST_F(ScanFolderTest, FilesComeBeforeSubfoldersAndDotFoldersAreNotEntered) {
  Avi("top.avi");
  Avi("sub/inner.avi");
  Avi("sub/deeper/deep.avi");
  Avi(".cache/skipped.avi");
  ScanFolder(test::Wide(dir.path()), true, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"top.avi", "sub/inner.avi", "sub/deeper/deep.avi"}));

  seen.clear();
  ScanFolder(test::Wide(dir.path()), false, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"top.avi"}));
}

TEST_F(ScanFolderTest, LinksBackToAParentAreEnteredOnce) {
  Avi("sub/inner.avi");
  std::filesystem::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop");
  std::filesystem::create_directory_symlink(dir.path() / "sub", dir.path() / "alias");
  ScanFolder(test::Wide(dir.path()), true, false);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScanFolderTest, PipesAndOtherSpecialFilesAreNeverOpened) {
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.avi").c_str(), 0600), 0);
  Avi("real.avi");
  ScanFolder(test::Wide(dir.path()), false, false);  // would block forever if the FIFO were opened
  EXPECT_EQ(seen, (std::vector<std::string>{"real.avi"}));
}

}  // namespace
}  // namespace mv
