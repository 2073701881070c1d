// The MPEG audio reader on byte-built files: where the stream starts (ID3v2 tags, garbage, false
// syncs), the VBR headers, the tags at the end, and what it reads.
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/MpegAudioReader.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo, no padding: 417 bytes, 1152 samples.
constexpr uint32_t kHeader = 0xFFFB9000;
constexpr size_t kFrameBytes = 417;

std::vector<uint8_t> Frames(int count) {
  test::Bytes b;
  for (int i = 0; i < count; ++i) b.u32be(kHeader).zeros(kFrameBytes - 4);
  return b.data();
}

// An ID3v2.4 tag of body bytes (a syncsafe size), with a footer when asked.
std::vector<uint8_t> Id3v2(const std::vector<uint8_t>& body, bool footer = false, uint32_t statedBody = 0) {
  const uint32_t size = statedBody ? statedBody : static_cast<uint32_t>(body.size());
  test::Bytes b;
  b.text("ID3").u8(4).u8(0).u8(footer ? 0x10 : 0);
  for (int shift = 21; shift >= 0; shift -= 7) b.u8((size >> shift) & 0x7F);
  b.append(body);
  if (footer) b.text("3DI").u8(4).u8(0).u8(0x10).zeros(4);
  return b.data();
}

// The first frame with a VBR header written into it at offset.
std::vector<uint8_t> WithHeaderAt(std::vector<uint8_t> frames, size_t offset, const std::vector<uint8_t>& header) {
  std::copy(header.begin(), header.end(), frames.begin() + static_cast<std::ptrdiff_t>(offset));
  return frames;
}

class MpegAudioReaderTest : public test::ReaderTest {};

TEST_F(MpegAudioReaderTest, TheStreamStartsAtTheFirstFrameThatTheNextFramesConfirm) {
  // Frame syncs inside an ID3v2 tag, spaced like real frames: the tag is skipped whole.
  std::vector<uint8_t> syncsInTag = Frames(3);
  // Garbage with a lone valid header that nothing follows.
  std::vector<uint8_t> garbage = test::Bytes().zeros(100).u32be(kHeader).zeros(600).data();
  struct Case {
    const char* name;
    std::vector<uint8_t> before;
  } cases[] = {
      {"no tag", {}},
      {"frame syncs inside the tag", Id3v2(syncsInTag)},
      {"a tag with a footer", Id3v2(test::Bytes().zeros(50), true)},
      {"two tags back to back", test::Concat({Id3v2(test::Bytes().zeros(20)), Id3v2(test::Bytes().zeros(30))})},
      {"garbage with a false sync", garbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetMpegAudioInfo, test::Concat({c.before, Frames(100)})), ReadFailure::kNone);
    EXPECT_EQ(info.headerSize, c.before.size());
    EXPECT_EQ(info.audio[0].size, 100 * kFrameBytes);
    EXPECT_EQ(info.audio[0].sampleCount, 100u * 1152);
    EXPECT_EQ(info.audio[0].duration, 2u);  // 2.6 s
    EXPECT_EQ(info.audio[0].byteRate, 16000u);
    EXPECT_EQ(info.audio[0].channels, 2);
    EXPECT_EQ(info.audio[0].formatTag, 0x0055);
  }
}

TEST_F(MpegAudioReaderTest, AHugeTagIsJumpedOverWithoutReadingIt) {
  // 256 MiB stated in a file of a few KiB: nothing after it, and nothing large read.
  EXPECT_EQ(RunOn(GetMpegAudioInfo, test::Concat({Id3v2(Frames(4), false, 0x0FFFFFFF), Frames(4)})), ReadFailure::kNotThisFormat);
  EXPECT_LE(last.reads.calls, 3u);
  EXPECT_LE(last.reads.bytes, 8192u);
  // A tag whose end lies past the head window: the frames after it come from one more read.
  std::vector<uint8_t> big = test::Concat({Id3v2(std::vector<uint8_t>(300 * 1024)), Frames(50)});
  ASSERT_EQ(RunOn(GetMpegAudioInfo, big), ReadFailure::kNone);
  EXPECT_EQ(info.headerSize, 300u * 1024 + 10);
  EXPECT_EQ(info.audio[0].sampleCount, 50u * 1152);
  EXPECT_LE(last.reads.calls, 4u);  // the head, the next tag's place, the window there, the tail
  EXPECT_LE(last.reads.bytes, 2 * MediaSource::kHeadWindow + 8192);
}

TEST_F(MpegAudioReaderTest, VbrHeadersStateTheFramesAndBytes) {
  // Xing after the 32 bytes of stereo side information, VBRI 32 bytes after the header.
  // 1000 frames in the file's 100 frames' bytes: the header is believed.
  const auto xing = test::Bytes().text("Xing").u32be(3).u32be(1000).u32be(100 * kFrameBytes).data();
  const auto info_ = test::Bytes().text("Info").u32be(1).u32be(1000).data();
  const auto vbri = test::Bytes().text("VBRI").u16be(1).u16be(0).u16be(50).u32be(100 * kFrameBytes).u32be(1000).data();
  const auto cut = test::Bytes().text("Xing").u32be(3).u32be(1000).u32be(1000 * kFrameBytes).data();
  struct Case {
    const char* name;
    size_t at;
    std::vector<uint8_t> header;
    uint32_t sampleCount;
    const char* mode;
  } cases[] = {
      {"Xing", 36, xing, 1000 * 1152, "VBR"},
      {"Info", 36, info_, 1000 * 1152, "CBR"},
      {"VBRI", 36, vbri, 1000 * 1152, "VBR"},
      // Ten times the file's bytes: the file was cut, and a tenth of the stated frames is there.
      {"Xing of a cut file", 36, cut, 100 * 1152, "VBR"},
      // Not where MPEG-1 stereo has it: no header.
      {"Xing at the mono offset", 21, xing, 100 * 1152, "CBR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetMpegAudioInfo, WithHeaderAt(Frames(100), c.at, c.header)), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].sampleCount, c.sampleCount);
    EXPECT_EQ(info.audio[0].duration, c.sampleCount / 44100);
    EXPECT_STREQ(info.audio[0].bitrateMode, c.mode);
  }
}

TEST_F(MpegAudioReaderTest, AConstantRateIsTheAudioFramesNotTheInfoFrames) {
  // Encoders give the frame holding the "Info" header a higher rate when the stream's frames are too
  // small for it: here 160 kbit/s (522 bytes) before 128 kbit/s frames.
  auto infoFrame = test::Bytes().u32be(0xFFFBA000).zeros(32).text("Info").u32be(3).u32be(100).u32be(522 + 100 * kFrameBytes);
  infoFrame.zeros(522 - infoFrame.data().size());
  ASSERT_EQ(RunOn(GetMpegAudioInfo, test::Concat({infoFrame.data(), Frames(100)})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].byteRate, 16000u);
  EXPECT_EQ(info.audio[0].sampleCount, 100u * 1152);
  EXPECT_STREQ(info.audio[0].bitrateMode, "CBR");
}

TEST_F(MpegAudioReaderTest, TagsAtTheEndAreNotAudio) {
  const auto ape = test::Bytes().text("APETAGEX").u32(2000).u32(32 + 20).u32(1).u32(0x80000000).zeros(8).data();
  const auto apeTag = test::Concat({test::Bytes().text("APETAGEX").u32(2000).u32(52).u32(1).u32(0xA0000000).zeros(8),
                                    std::vector<uint8_t>(20, 'a'), ape});
  const auto lyrics = test::Bytes().text("LYRICSBEGIN").text("IND0000210").text("000021LYRICS200").data();
  const auto id3v1 = test::Bytes().text("TAG").zeros(125).data();
  ASSERT_EQ(RunOn(GetMpegAudioInfo, test::Concat({Frames(100), apeTag, lyrics, id3v1})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].size, 100 * kFrameBytes);
  EXPECT_EQ(info.audio[0].sampleCount, 100u * 1152);
  // A tag that claims more than the file: the stream is what lies before the tags found.
  const auto hugeApe = test::Bytes().text("APETAGEX").u32(2000).u32(0x7FFFFFFF).u32(0).u32(0).zeros(8).data();
  ASSERT_EQ(RunOn(GetMpegAudioInfo, test::Concat({Frames(100), hugeApe})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].size, 0u);
}

TEST_F(MpegAudioReaderTest, OnlyConfirmedFramesNearTheStartMakeAnMpegAudioFile) {
  const auto lone = test::Concat({test::Bytes().u32be(kHeader).zeros(1000), Frames(1)});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool mpegAudio;
  } cases[] = {
      {"frames", Frames(5), true},
      {"frames after a few bytes", test::Concat({std::vector<uint8_t>(50, 0x11), Frames(5)}), true},
      {"an ID3v2 tag", Id3v2(std::vector<uint8_t>(20)), true},
      {"a lone sync", lone, false},
      {"two frames only", Frames(2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContainerDescriptor* found = ScanSignature(ByteView(c.bytes), Containers());
    EXPECT_EQ(found && found->code == kContainerMp3, c.mpegAudio);
  }
  EXPECT_EQ(RunOn(GetMpegAudioInfo, lone), ReadFailure::kNotThisFormat);
  EXPECT_EQ(RunOn(GetMpegAudioInfo, {}), ReadFailure::kUnreadable);
}

}  // namespace
}  // namespace mv
