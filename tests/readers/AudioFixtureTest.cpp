// The elementary audio readers (MPEG audio, ADTS, AC-3/E-AC-3, DTS, FLAC) on real files made by
// ffmpeg (tests/fixtures/PROVENANCE.md): what the signature scan takes them for, what the readers
// fill in (checked against ffprobe), and what they read from a short and a hundred times longer file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Analysis.h"
#include "readers/ContainerTable.h"
#include "readers/FlacReader.h"
#include "readers/FrameSyncReaders.h"
#include "readers/MpegAudioReader.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

struct AudioFile {
  const char* name;
  ContainerReader reader;
  uint8_t container;
  uint16_t formatTag;
  uint16_t channels;
  uint32_t sampleRate;
  uint32_t duration;
  uint32_t byteRate;     // 0: not checked (an average of frames of different sizes)
  uint32_t sampleCount;  // 0: not checked (an estimate)
  const char* bitrateMode;
};

// ffprobe: the format tags, channels and rates below; durations 2.038, 2.038, 2.064, 2.016, 2.035,
// 2.016, 2.016, 1.005, 2.000 and 1.500 s; bit rates 64, 34.8 (VBR), 32, 128, 66.2, 192, 96, 384 kbit/s.
const AudioFile kFiles[] = {
    {"cbr.mp3", GetMpegAudioInfo, kContainerMp3, 0x0055, 1, 44100, 2, 8000, 0, "CBR"},
    {"vbr-xing.mp3", GetMpegAudioInfo, kContainerMp3, 0x0055, 2, 44100, 2, 0, 78 * 1152, "VBR"},
    {"mpeg2-noxing.mp3", GetMpegAudioInfo, kContainerMp3, 0x0055, 1, 22050, 2, 4000, 0, "CBR"},
    {"layer2.mp2", GetMpegAudioInfo, kContainerMp3, 0x0050, 2, 48000, 2, 16000, 96768, "CBR"},
    {"adts.aac", GetAdtsInfo, kContainerAac, 0x00FF, 2, 44100, 2, 0, 0, ""},
    {"ac3-51.ac3", GetAc3Info, kContainerAc3, 0x2000, 6, 48000, 2, 24000, 96768, "CBR"},
    {"stereo.eac3", GetAc3Info, kContainerAc3, 0xEAC3, 2, 48000, 2, 12000, 96768, ""},
    {"dts.dts", GetDtsInfo, kContainerDts, 0x2001, 2, 48000, 1, 48000, 0, "CBR"},
    {"flac16.flac", GetFlacInfo, kContainerFlac, 0xF1AC, 1, 44100, 2, 0, 88200, ""},
    {"flac24-id3.flac", GetFlacInfo, kContainerFlac, 0xF1AC, 1, 48000, 1, 0, 72000, ""},
};

class AudioFixtureTest : public test::ReaderTest {};

TEST_F(AudioFixtureTest, RealFilesAreRecognisedAndDescribedAsFfprobeDescribesThem) {
  for (const AudioFile& f : kFiles) {
    SCOPED_TRACE(f.name);
    const auto path = test::FixturePath(std::string("audio/") + f.name);
    const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
    const ContainerDescriptor* container = ScanSignature(ByteView(bytes), Containers());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->code, f.container);
    ASSERT_EQ(RunOnPath(f.reader, path), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);
    const AudioStreamInfo& a = info.audio[0];
    EXPECT_EQ(a.formatTag, f.formatTag);
    EXPECT_EQ(a.channels, f.channels);
    EXPECT_EQ(a.sampleRate, f.sampleRate);
    EXPECT_EQ(a.duration, f.duration);
    EXPECT_EQ(info.duration, f.duration);
    if (f.byteRate) {
      EXPECT_EQ(a.byteRate, f.byteRate);
    }
    EXPECT_NE(a.byteRate, 0u);
    if (f.sampleCount) {
      EXPECT_EQ(a.sampleCount, f.sampleCount);
    }
    EXPECT_STREQ(a.bitrateMode, f.bitrateMode);
    EXPECT_LE(uint64_t{info.headerSize} + a.size, bytes.size());
  }
}

// The bytes from start on, repeated: a stream as long as the caller wants (the walk over its frames
// stops at the first seam, which is all the longer file needs).
std::vector<uint8_t> Lengthened(const std::vector<uint8_t>& bytes, size_t start, int times) {
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  for (int i = 1; i < times; ++i) out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  return out;
}

TEST_F(AudioFixtureTest, BytesReadDoNotGrowWithTheFilesLength) {
  for (const AudioFile& f : kFiles) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> bytes = test::ReadFileBytes(test::FixturePath(std::string("audio/") + f.name));
    ASSERT_EQ(RunOn(f.reader, bytes), ReadFailure::kNone);
    const ReadCount shortFile = last.reads;
    bytes.resize(bytes.size() / 2);  // no trailing tag or short last frame to repeat
    ASSERT_EQ(RunOn(f.reader, Lengthened(bytes, info.headerSize, 200)), ReadFailure::kNone);
    EXPECT_LE(last.reads.calls, shortFile.calls + 1);  // a tail window the short file's head served
    EXPECT_LE(last.reads.bytes, MediaSource::kHeadWindow + 8192);
  }
}

}  // namespace
}  // namespace mv
