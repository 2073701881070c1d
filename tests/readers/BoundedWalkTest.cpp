// The AVI and FLV walks on files as a damaged disk, an unfinished copy or a hostile writer leaves
// them: the bytes and read calls stay within the walk's budget whatever the file's length or its
// size fields, and the row says what was read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ReadContainerFile.h"
#include "readers/AviReader.h"
#include "readers/FlvReader.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

#include "AviBuilder.h"
#include "FlvBuilder.h"
#include "settings/MessageText.h"

namespace mv {
namespace {

using namespace test::avi;

constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kGiB = 1024 * kMiB;
// What a bounded walk may read beyond the head window: a few of its windows.
// (the FLV walk reads metadata up to 1 MiB).
constexpr uint64_t kReadBudget = 2 * kMiB;
constexpr uint64_t kCallBudget = 100;

class BoundedWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetLangText(TextId::kHeadersIncomplete, "headers incomplete");
    test::SetLangText(TextId::kNoAviStreamHeader, "no streams");
  }
  void TearDown() override { test::ResetGlobalState(); }

  // The bytes, then zeros up to length (a sparse file: no disk is used), read by reader.
  ReaderRun ReadPadded(ContainerReader reader, const std::vector<uint8_t>& bytes, uint64_t length) {
    const auto path = dir.Write("file" + std::to_string(++files), bytes);
    std::filesystem::resize_file(path, std::max<uint64_t>(length, bytes.size()));
    info = MovieInfo{};
    return ReadContainerFile(reader, test::Wide(path), info);
  }
  static void ExpectWithinBudget(const ReaderRun& run) {
    EXPECT_LE(run.reads.bytes, kReadBudget);
    EXPECT_LE(run.reads.calls, kCallBudget);
  }

  MovieInfo info{};
  test::TempDir dir;
  int files = 0;
};

Blob Word(const std::string& text) { return Blob(text.begin(), text.end()); }

Blob AviHeaderList() {
  return List("hdrl", {Chunk("avih", Blob(56, 0)), VideoStream(), AudioStream()});
}

TEST_F(BoundedWalkTest, AviOfZerosEndsWithinTheBudget) {
  const struct {
    const char* name;
    Blob head;
    ReadFailure failure;
    bool hasVideo;
  } cases[] = {
      {"RIFF size 0, then zeros", Riff({}), ReadFailure::kHeadersIncomplete, false},
      {"real headers, then zeros", Riff({AviHeaderList()}), ReadFailure::kHeadersIncomplete, true},
      {"zero-size stream formats", Riff({List("hdrl", {Chunk("avih", Blob(56, 0)), VideoStream(),
                                                       ChunkClaiming("strf", 0), ChunkClaiming("strf", 0)})}),
       ReadFailure::kHeadersIncomplete, true},
      {"header list declaring 4 GiB", Cat({Riff({}), ChunkClaiming("LIST", 0xFFFFFFF0), Word("hdrl"),
                                          Chunk("avih", Blob(56, 0)), VideoStream()}),
       ReadFailure::kHeadersIncomplete, true},
  };
  for (const auto& c : cases) {
    for (uint64_t length : {64 * kMiB, 5 * kGiB}) {
      SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(length));
      const ReaderRun run = ReadPadded(GetAviInfo, c.head, length);
      EXPECT_EQ(run.result.failure, c.failure);
      EXPECT_EQ(MessageText(run.result.reason), "headers incomplete");
      EXPECT_EQ(info.videoFourCC[0] != '\0', c.hasVideo);
      ExpectWithinBudget(run);
    }
  }
}

// A movi list whose audio stream never shows its chunks: the walk takes a bounded number of them and
// jumps past the rest, so a file 100 times longer costs the same.
TEST_F(BoundedWalkTest, AviMediaDataCostsTheSameWhateverItsLength) {
  ReadCount reads[2];
  for (int k = 0; k < 2; ++k) {
    Blob movi = Word("movi");
    const int chunks = k == 0 ? 12000 : 1200000;  // 288 KB, just past the head window, and 100 times that
    const Blob chunk = Data("00db", 16);
    for (int n = 0; n < chunks; ++n) movi.insert(movi.end(), chunk.begin(), chunk.end());
    const Blob file = Riff({List("hdrl", {Chunk("avih", Blob(56, 0)), VideoStream(), AudioStream()}),
                            Chunk("LIST", movi), Chunk("ISFT", "after")});
    const ReaderRun run = ReadPadded(GetAviInfo, file, 0);
    EXPECT_EQ(run.result.failure, ReadFailure::kNone);
    EXPECT_STREQ(info.infoText, "after");  // the walk went past the list
    reads[k] = run.reads;
  }
  EXPECT_EQ(reads[0].calls, reads[1].calls);
  EXPECT_LE(reads[1].bytes, reads[0].bytes + 64 * 1024);
}

TEST_F(BoundedWalkTest, FlvOfZerosOrAHugeScriptTagEndsWithinTheBudget) {
  // A script tag declaring 16 MiB of metadata: "onMetaData", an ECMA array, then zeros.
  std::vector<uint8_t> script = test::Amf().u8(2).key("onMetaData").ecmaArray(0xFFFFFFFF).bytes();
  std::vector<uint8_t> hugeScript = test::Flv(0x05).bytes();
  const std::vector<uint8_t> tagHeader = {0, 0, 0, 0, 18, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0};
  hugeScript.insert(hugeScript.end(), tagHeader.begin(), tagHeader.end());
  hugeScript.insert(hugeScript.end(), script.begin(), script.end());
  const struct {
    const char* name;
    std::vector<uint8_t> head;
  } cases[] = {
      {"zeros after the header", test::Flv(0x05).bytes()},
      {"zeros after one audio tag", test::Flv(0x05).Audio(0x2F).bytes()},
      {"a 16 MiB script tag", hugeScript},
  };
  for (const auto& c : cases) {
    for (uint64_t length : {64 * kMiB, 5 * kGiB}) {
      SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(length));
      const ReaderRun run = ReadPadded(GetFlvInfo, c.head, length);
      EXPECT_EQ(run.result.failure, ReadFailure::kHeadersIncomplete);
      EXPECT_EQ(MessageText(run.result.reason), "headers incomplete");
      ExpectWithinBudget(run);
    }
  }
}

// Only the tags of the head window are counted: the last time stamp comes from the file's end and
// the stream sizes are scaled from the part counted, so a file 10 times longer costs the same reads.
TEST_F(BoundedWalkTest, LongFlvTakesItsPlayTimeFromTheEnd) {
  std::vector<ReadCount> reads;
  for (int frames : {10000, 100000}) {
    SCOPED_TRACE(frames);
    test::Flv flv(0x01);
    for (int k = 0; k < frames; ++k) flv.Video(test::H263Start(3), uint32_t(k) * 40);
    const ReaderRun run = ReadPadded(GetFlvInfo, flv.End().bytes(), 0);
    ASSERT_EQ(run.result.failure, ReadFailure::kNone);
    EXPECT_EQ(info.duration, uint32_t((frames - 1) * 40 + 500) / 1000);
    EXPECT_EQ(info.frameRateMilli, 25000u);
    EXPECT_NEAR(double(info.videoSize), frames * 29.0, frames * 29.0 * 0.01);
    reads.push_back(run.reads);
  }
  EXPECT_EQ(reads[1].bytes, reads[0].bytes);
  EXPECT_EQ(reads[1].calls, reads[0].calls);
  EXPECT_LE(reads[1].bytes, MediaSource::kHeadWindow + 64 * 1024);
}

}  // namespace
}  // namespace mv
