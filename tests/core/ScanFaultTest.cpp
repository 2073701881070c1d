// Faults a folder scan meets on a real file system. A file that cannot be used gets its reason in
// the per-file message and no row; an entry that is not a regular file (pipe, broken or looping
// link) is passed over like every such entry; a folder that cannot be listed is named with its
// reason. In every case the scan goes on with the next entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "readers/ContainerTable.h"
#include "core/Analysis.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Root passes every permission check through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. Lowering the
// two from the thread's effective set (they stay permitted and come back at the end) makes root meet
// file modes like any user.
class PermissionChecksEnforced {
 public:
  PermissionChecksEnforced() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionChecksEnforced() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionChecksEnforced(const PermissionChecksEnforced&) = delete;
  PermissionChecksEnforced& operator=(const PermissionChecksEnforced&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

bool CanOpen(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

class ScanFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    analysis.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo&) { return ReadResult{}; });
    root = dir.path().string() + "/";
  }
  fs::path Avi(const std::string& name) { return dir.Write(name, test::Bytes().text("RIFF").u32(4).text("AVI ").data()); }
  void Scan() {
    // Before every file, after the folder was listed: the moment to change what was listed.
    analysis.Scan(dir.path(), true, "*.avi", [this] {
      if (beforeFirstFile) std::exchange(beforeFirstFile, nullptr)();
    });
    for (auto& row : analysis.rows) rows[sys::ToNative(row.caption).substr(root.size())] = *row.record;
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& [name, record] : rows) names.push_back(name);
    return names;
  }
  // The error said of the file at path (relative to the folder), or "" when there was none.
  std::string MessageFor(const std::string& name) const {
    for (const auto& m : analysis.messages)
      if (m.fileInError == root + name) return test::Said(m.text);
    return "";
  }

  test::TempDir dir;
  std::string root;
  test::AnalysisHarness analysis;
  std::map<std::string, MovieInfo> rows;
  std::function<void()> beforeFirstFile;
};

TEST_F(ScanFaultTest, FilesThatChangeBetweenListingAndReading) {
  for (const char* name : {"gone.avi", "emptied.avi", "shortened.avi", "kept.avi"}) Avi(name);
  beforeFirstFile = [this] {
    fs::remove(dir.path() / "gone.avi");
    fs::resize_file(dir.path() / "emptied.avi", 0);
    fs::resize_file(dir.path() / "shortened.avi", 12);  // still the AVI signature
  };
  Scan();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"kept.avi", "shortened.avi"}));
  EXPECT_EQ(rows["shortened.avi"].fileSize, 12u);
  EXPECT_EQ(MessageFor("gone.avi"), "No such file or directory");
  EXPECT_EQ(MessageFor("emptied.avi"), test::Said(TextId::kFileEmpty));
  EXPECT_EQ(analysis.messages.size(), 2u);
}

TEST_F(ScanFaultTest, UnreadableFilesAndFoldersWithoutPermission) {
  const fs::path secret = Avi("secret.avi");
  Avi("locked/inner.avi");
  Avi("open/inner.avi");
  fs::permissions(secret, fs::perms::none);
  fs::permissions(dir.path() / "locked", fs::perms::none);
  PermissionChecksEnforced enforced;
  if (CanOpen(secret)) GTEST_SKIP() << "this user reads files whatever their permissions say";
  Scan();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"open/inner.avi"}));
  EXPECT_EQ(MessageFor("secret.avi"), "Permission denied");
  EXPECT_EQ(analysis.messages.size(), 1u);
  EXPECT_EQ(analysis.unreadableFolders, std::vector<std::string>{root + "locked: Permission denied"});
}

TEST_F(ScanFaultTest, EntriesThatAreNoRegularFilesArePassedOver) {
  Avi("real.avi");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.avi").c_str(), 0600), 0);  // opening it would block
  fs::create_symlink("self.avi", dir.path() / "self.avi");
  fs::create_symlink("ping.avi", dir.path() / "pong.avi");
  fs::create_symlink("pong.avi", dir.path() / "ping.avi");
  fs::create_symlink("missing.avi", dir.path() / "dangling.avi");
  fs::create_directory_symlink(dir.path(), dir.path() / "loop");
  Scan();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"real.avi"}));
  EXPECT_TRUE(analysis.messages.empty());
  EXPECT_TRUE(analysis.unreadableFolders.empty());  // the loop is entered once, and not named
}

TEST_F(ScanFaultTest, EmptyAndSparseFilesBeyondFourGibibytes) {
  struct Case {
    const char* name;
    uint64_t size;
  };
  const Case cases[] = {{"empty.avi", 0}, {"exactly4g.avi", 4ull << 30}, {"over4g.avi", (5ull << 30) + 123}};
  for (const Case& c : cases) {
    const fs::path p = c.size ? Avi(c.name) : dir.Write(c.name, std::string());
    std::error_code ec;
    fs::resize_file(p, c.size, ec);  // the bytes past the header are a hole: no disk space is used
    if (ec) GTEST_SKIP() << "no sparse file of " << c.size << " bytes here: " << ec.message();
  }
  Scan();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"exactly4g.avi", "over4g.avi"}));
  EXPECT_EQ(MessageFor("empty.avi"), test::Said(TextId::kFileEmpty));
  // The record keeps the low 32 bits of the size, and the size in KiB.
  EXPECT_EQ(rows["exactly4g.avi"].fileSize, 0u);
  EXPECT_EQ(rows["exactly4g.avi"].fileSizeKB, 4u << 20);
  EXPECT_EQ(rows["over4g.avi"].fileSize, (1u << 30) + 123);
  EXPECT_EQ(rows["over4g.avi"].fileSizeKB, 5u << 20);
}

TEST_F(ScanFaultTest, NamesThatAreNotUtf8AndPathsOfFourThousandCharacters) {
  Avi("bad\xff\xfe name.avi");
  Avi("sub\xc3/inner.avi");
  std::string deep;
  while (root.size() + deep.size() < 4000 - 250) deep += std::string(200, 'd') + "/";
  deep += std::string(4000 - root.size() - deep.size() - 4, 'f') + ".avi";
  ASSERT_EQ((root + deep).size(), 4000u);
  Avi(deep);
  Scan();
  std::vector<std::string> expected = {"bad\xff\xfe name.avi", "sub\xc3/inner.avi", deep};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(RowNames(), expected);  // the captions give back the names byte for byte
  EXPECT_TRUE(analysis.messages.empty());
}

}  // namespace
}  // namespace mv
