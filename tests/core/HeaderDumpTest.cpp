/*
 * Checks the header dump written beside an analysed file as "<path>.hdr" when Analyse is called
 * with true. For a long file the dump holds the first span bytes followed by the last span bytes,
 * and the span follows the signature found, not the file name. A file shorter than the span is
 * dumped once, as it is. Paths ending in a dump extension are not dumped again. A dump that cannot
 * be created gives one message, even in silent mode, and the row is still added.
 */
#include <gtest/gtest.h>

#include "core/HeaderDump.h"
#include "readers/ContainerTable.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

class HeaderDumpTest : public ::testing::Test {
 protected:
  test::AnalysisHarness analysis;
  test::TempDir dir;
};

// The i / 251 term stops the bytes repeating every 256, so a head or tail taken from the wrong
// offset would not compare equal.
std::vector<uint8_t> Numbered(size_t n, const std::vector<uint8_t>& head) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 251);
  std::copy(head.begin(), head.end(), b.begin());
  return b;
}

TEST_F(HeaderDumpTest, DumpHoldsHeadAndTailOfTheSpanOfTheType) {
  const std::vector<uint8_t> avi = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  const std::vector<uint8_t> mpg = {0, 0, 1, 0xBA};
  struct Case {
    std::vector<uint8_t> head;
    size_t size, span;
  } cases[] = {{avi, 100000, 32768}, {mpg, 300000, 131072}, {avi, 32768, 32768}};
  for (const Case& c : cases) {
    const auto bytes = Numbered(c.size, c.head);
    const auto path = dir.Write("f.avi", bytes);
    analysis.Analyse(path, true);
    const auto dump = test::ReadFileBytes(path.string() + ".hdr");
    // The size is asserted first so that the two std::equal calls stay inside the dump.
    ASSERT_EQ(dump.size(), 2 * c.span);
    EXPECT_TRUE(std::equal(dump.begin(), dump.begin() + c.span, bytes.begin()));
    EXPECT_TRUE(std::equal(dump.begin() + c.span, dump.end(), bytes.end() - c.span));
  }
}

TEST_F(HeaderDumpTest, ShortFileDumpsItsHeadOnlyAndHdrPathsAreNotDumped) {
  // 1000 bytes is less than any span here, so the dump must equal the file byte for byte, not hold
  // it twice.
  const auto bytes = Numbered(1000, {'O', 'g', 'g', 'S'});
  const auto path = dir.Write("short.ogg", bytes);
  analysis.Analyse(path, true);
  EXPECT_EQ(test::ReadFileBytes(path.string() + ".hdr"), bytes);

  // Only the file's own extension, in any case, names a dump.
  for (const char* name : {"x.ogg.hdr", "x.OGG.HEAD", "y.Hdr"}) {
    const auto dumped = dir.Write(name, bytes);
    analysis.Analyse(dumped, true);
    // The dump would have been named "<name>.hdr", so its absence shows the file was not dumped.
    EXPECT_FALSE(std::filesystem::exists(dumped.string() + ".hdr")) << name;
  }
  for (const char* name : {"film.hdr10.ogg", "x.header.ogg"}) {
    const auto notDump = dir.Write(name, bytes);
    analysis.Analyse(notDump, true);
    EXPECT_TRUE(std::filesystem::exists(notDump.string() + ".hdr")) << name;
  }
}

TEST(HeaderDumpPathTest, OnlyTheOwnExtensionCounts) {
  EXPECT_TRUE(IsHeaderDumpPath("/m/a.mkv.HDR"));
  EXPECT_TRUE(IsHeaderDumpPath("a.head"));
  EXPECT_FALSE(IsHeaderDumpPath("/home/u/.headers/a.mkv"));
  EXPECT_FALSE(IsHeaderDumpPath("/m/film.hdr10.mkv"));
  EXPECT_FALSE(IsHeaderDumpPath("/m/.hdr"));  // a hidden name, not an extension
}

TEST_F(HeaderDumpTest, UncreatableDumpIsReportedEvenInSilentModeAndAnalysisGoesOn) {
  analysis.options.silent = true;
  const auto path = dir.Write("f.ogg", Numbered(100, {'O', 'g', 'g', 'S'}));
  std::filesystem::create_directory(path.string() + ".hdr");  // a folder is in the dump's way
  EXPECT_EQ(analysis.Analyse(path, true), kRowAdded);
  ASSERT_EQ(analysis.rows.size(), 1u);
  EXPECT_EQ(analysis.rows[0].record->containerType, kContainerOgg);
  // Exactly one message: the folder's path, with nothing else said.
  EXPECT_EQ(analysis.MessagesSaid(), std::vector<std::string>{test::Said(TextId::kCannotCreateHeaderDump, {path.string() + ".hdr"})});
}

}  // namespace
}  // namespace mv
