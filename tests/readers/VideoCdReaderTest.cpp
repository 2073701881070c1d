// The Video CD reader on program streams ffmpeg made, wrapped here in RIFF CDXA sectors as a Video CD
// track is (no muxer here writes the sectors): it must read what the MPEG reader reads of the stream
// itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ReaderTest.h"
#include "codecdb/CodecDatabase.h"
#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/MpegReader.h"
#include "readers/VideoCdReader.h"

namespace mv {
namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream in Mode 2 Form 2 sectors (sync, address, subheader, 2,324 bytes, error detection code),
// the last one padded with zeros, behind a RIFF CDXA header with its fmt chunk.
std::vector<uint8_t> CdxaTrack(const std::vector<uint8_t>& stream) {
  test::Bytes sectors;
  for (size_t at = 0, sector = 0; at < stream.size(); at += 2324, ++sector) {
    sectors.u8(0);
    for (int k = 0; k < 10; ++k) sectors.u8(0xFF);
    sectors.u8(0).u8(0).u8(2).u8(uint32_t(sector % 75)).u8(2);
    sectors.u8(1).u8(1).u8(0x62).u8(0x0F).u8(1).u8(1).u8(0x62).u8(0x0F);
    std::vector<uint8_t> data(stream.begin() + at, stream.begin() + std::min(stream.size(), at + 2324));
    data.resize(2324, 0);
    sectors.append(data).u32(0x12345678);
  }
  test::Bytes file;
  file.text("RIFF").u32(uint32_t(4 + 24 + 8 + sectors.size())).text("CDXA");
  file.text("fmt ").u32(16).zeros(16);
  file.text("data").u32(uint32_t(sectors.size())).append(sectors.data());
  return file.data();
}

class VideoCdReaderTest : public test::ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
  }
};

TEST_F(VideoCdReaderTest, ReadsTheStreamInsideTheSectors) {
  // The second file spans more than the MPEG reader's two windows: its length comes from the time
  // stamps in the last sectors.
  for (const char* name : {"mpeg/mpeg1-system.mpg", "mpeg/mpeg2-ps-mp2-ac3.mpg"}) {
    SCOPED_TRACE(name);
    MovieInfo direct{};
    ASSERT_EQ(test::Read(GetMpegInfo, test::FixturePath(name), direct), ReadFailure::kNone);
    const std::vector<uint8_t> track = CdxaTrack(FileBytes(test::FixturePath(name)));
    ASSERT_EQ(ScanSignature(ByteView(track), Containers())->code, kContainerVideoCd);
    ASSERT_EQ(RunOn(&GetVideoCdInfo, track), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, direct.videoFourCC);
    EXPECT_EQ(info.width, direct.width);
    EXPECT_EQ(info.height, direct.height);
    EXPECT_EQ(info.frameRateMilli, direct.frameRateMilli);
    EXPECT_EQ(info.duration, direct.duration);
    EXPECT_NE(info.duration, 0u);
    ASSERT_EQ(info.audioCount, direct.audioCount);
    for (int i = 0; i < direct.audioCount; ++i) {
      EXPECT_STREQ(info.audio[i].codecName, direct.audio[i].codecName);
      EXPECT_EQ(info.audio[i].sampleRate, direct.audio[i].sampleRate);
      EXPECT_EQ(info.audio[i].byteRate, direct.audio[i].byteRate);
    }
  }
}

TEST_F(VideoCdReaderTest, ReadsTheTwoEndsOfALongTrackOnly) {
  const std::vector<uint8_t> stream = FileBytes(test::FixturePath("mpeg/mpeg2-ps-mp2-ac3.mpg"));
  std::vector<uint8_t> track = CdxaTrack(stream);
  const size_t dataAt = 12 + 24 + 8;
  // Ten times the sectors: the middle ones repeat the first, and are never read.
  const std::vector<uint8_t> middle(track.begin() + dataAt, track.end());
  std::vector<uint8_t> longTrack(track.begin(), track.begin() + dataAt);
  for (int k = 0; k < 10; ++k) longTrack.insert(longTrack.end(), middle.begin(), middle.end());
  const uint32_t dataBytes = uint32_t(middle.size() * 10);
  for (int k = 0; k < 4; ++k) longTrack[dataAt - 4 + k] = uint8_t(dataBytes >> (8 * k));
  ASSERT_EQ(RunOn(&GetVideoCdInfo, longTrack), ReadFailure::kNone);
  EXPECT_EQ(info.width, 176);
  EXPECT_LE(last.reads.bytes, 256u * 1024 + 2 * kVideoCdTailWindow);
}

TEST_F(VideoCdReaderTest, NoDataChunkOrNoSectorsFail) {
  const std::vector<uint8_t> track = CdxaTrack(FileBytes(test::FixturePath("mpeg/video.m1v")));
  std::vector<uint8_t> noData = track;
  noData[36] = 'D';  // "Data": no chunk of that name
  std::vector<uint8_t> noSync = track;
  noSync[44 + 1] = 0x00;
  std::vector<uint8_t> hugeChunk = track;
  hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0x7F;  // the fmt chunk runs off
  for (const auto& bytes : {noData, noSync, hugeChunk}) EXPECT_EQ(RunOn(&GetVideoCdInfo, bytes), ReadFailure::kNotThisFormat);
  // A data chunk that states more than the file holds: the sectors there are read.
  std::vector<uint8_t> overstated = track;
  overstated[40] = 0xFF, overstated[41] = 0xFF, overstated[42] = 0xFF, overstated[43] = 0x7F;
  ASSERT_EQ(RunOn(&GetVideoCdInfo, overstated), ReadFailure::kNone);
  EXPECT_EQ(info.width, 128);
}

}  // namespace
}  // namespace mv
