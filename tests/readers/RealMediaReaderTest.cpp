/*
 * Tests the RealMedia reader by building files chunk by chunk in memory, running GetRealMediaInfo
 * through the shared ReaderTest fixture and checking the record it fills. Chunk frames every part;
 * FileHeader, Prop and Mdpr build the header chunks, and the RealAudio and RealVideo builders make
 * the type-specific data inside an MDPR. Concat joins the parts in order, so each test's layout is
 * the order of its list. Later tests run the reader on damaged chunk walks, on files written by
 * ffmpeg and on shared public samples.
 */
#include <string>
#include <vector>

#include "text/TextField.h"
#include "readers/ReaderTest.h"
#include "readers/RealMediaReader.h"

namespace mv {
namespace {

using test::Bytes;
using test::Concat;
using Blob = std::vector<uint8_t>;

// ---- RealMedia chunk writer (big-endian) ----

Blob Chunk(const std::string& id, const Blob& body, uint16_t version = 0) {
  // The size field counts the 10-byte chunk header (4 id, 4 size, 2 version) as well as the body,
  // so an 8-byte body gives size 18.
  return Bytes().text(id).u32be(uint32_t(10 + body.size())).u16be(version).append(body);
}

Blob FileHeader() { return Chunk(".RMF", Bytes().u32be(0).u32be(4)); }

// The body is 40 bytes, with the duration at body offset 20; a test cuts the chunk short of it.
Blob Prop(uint32_t durationMs) {
  Bytes b;
  b.u32be(200000).u32be(150000).u32be(1000).u32be(800).u32be(99);  // rates, packet sizes, packets
  b.u32be(durationMs).u32be(3000).u32be(0).u32be(0).u16be(2).u16be(0);
  return Chunk("PROP", b.data());
}

// The reader's byte rates come from avgBitRate divided by 8 (64000 bit/s gives 8000), and its
// stream lengths come from durationMs in whole seconds (90400 ms gives 90).
Blob Mdpr(uint16_t stream, uint32_t avgBitRate, uint32_t durationMs, const std::string& name,
          const std::string& mimeType, const Blob& typeData) {
  Bytes b;
  // Seven u32 fields follow the stream number, so the name's length byte sits 30 bytes into the
  // body.
  b.u16be(stream).u32be(avgBitRate * 2).u32be(avgBitRate).u32be(1000).u32be(800).u32be(0).u32be(0).u32be(durationMs);
  b.u8(uint32_t(name.size())).text(name).u8(uint32_t(mimeType.size())).text(mimeType);
  b.u32be(uint32_t(typeData.size())).append(typeData);
  return Chunk("MDPR", b.data());
}

// The stated size of 5000 is far more than the 54 bytes written; the tests only need the reader to
// find the chunk, and headerSize is then the offset where DATA starts.
Blob DataChunk() { return Bytes().text("DATA").u32be(5000).u16be(0).u32be(10).u32be(0).zeros(40); }

// The common head of version 4 and 5 RealAudio headers: through the subpacket size at 44.
Bytes RealAudioHead(uint16_t version, uint16_t flavor) {
  Bytes b;
  // Offsets 0 to 17: signature, version at 4, ".raN" at 8, the second version field at 16.
  b.text(".ra\xFD").u16be(version).u16be(0).text(".ra" + std::to_string(version)).u32be(0).u16be(version);
  // Flavor sits at offsets 22 to 23; the reader appends it to the codec name after a dash.
  b.u32be(0x4E).u16be(flavor).u32be(465).zeros(12).u16be(16).u16be(465).u16be(93);
  return b;
}

Blob RealAudio5(uint16_t flavor, uint16_t sampleRate, uint16_t channels, const std::string& codec) {
  Bytes b = RealAudioHead(5, flavor);
  // Sample rate at offsets 50 and 56, channels at 60, then the "genr" interleaver and the codec's
  // four characters at 66 to 69, 76 bytes in all.
  b.u32be(0).u16be(sampleRate).u16be(0).u16be(0).u16be(sampleRate).u16be(16).u16be(channels);
  return b.text("genr").text(codec).zeros(6);
}

Blob RealAudio4(uint16_t flavor, uint16_t sampleRate, uint16_t channels, const std::string& codec) {
  Bytes b = RealAudioHead(4, flavor);
  b.u16be(0).u16be(sampleRate).u16be(0).u16be(16).u16be(channels);
  // Version 4 puts the interleaver and codec as length-prefixed texts, so a five-character codec
  // such as "sipr5" fits.
  return b.u8(4).text("Int4").u8(uint32_t(codec.size())).text(codec).zeros(3);
}

Blob RealVideo(const std::string& fourcc, uint16_t width, uint16_t height, uint16_t fps) {
  // The leading 34 is the length of this whole block: 4+4+4+2+2+2+4+2+2+8.
  return Bytes().u32be(34).text("VIDO").text(fourcc).u16be(width).u16be(height).u16be(12).u32be(0).u16be(fps).u16be(0)
      .zeros(8);
}

class RealMediaReaderTest : public test::ReaderTest {};

TEST_F(RealMediaReaderTest, RealVideoWithRealAudio8) {
  // The audio MDPR's bit rate is 44100*8/4 = 88200, which the reader turns into 11025 bytes a
  // second.
  const Blob head = Concat({FileHeader(), Prop(90'500),
                            Mdpr(0, 44100 * 8 / 4, 90'400, "Audio Stream", "audio/x-pn-realaudio",
                                 RealAudio5(5, 44100, 2, "cook")),
                            Mdpr(1, 400'000, 90'500, "Video Stream", "video/x-pn-realvideo",
                                 RealVideo("RV40", 640, 360, 24)),
                            Chunk("CONT", Bytes().u16be(0).u16be(0).u16be(0).u16be(0))});
  // A DATA chunk after the header lets headerSize be exactly the header's length.
  ASSERT_EQ(RunOn(GetRealMediaInfo, Concat({head, DataChunk()})), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 90u);
  EXPECT_EQ(info.headerSize, head.size());
  EXPECT_EQ(GetText(info.videoFourCC), "RV40");
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 360);
  EXPECT_EQ(info.frameRateMilli, 24000u);
  EXPECT_EQ(info.videoByteRate, 50'000u);
  EXPECT_EQ(info.videoDuration, 90u);
  // The video size is the byte rate times the whole seconds: 50000 * 90.
  EXPECT_EQ(info.videoSize, 50'000u * 90);
  EXPECT_EQ(info.videoSupported, 1);
  ASSERT_EQ(info.audioCount, 1);
  EXPECT_EQ(GetText(info.audio[0].codecName), "RealAudio 8,cook-5");
  EXPECT_EQ(info.audio[0].channels, 2);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].byteRate, 11025u);
  EXPECT_EQ(info.audio[0].duration, 90u);
  // The sample count is the rate times the whole seconds of the stream, 44100 * 90.
  EXPECT_EQ(info.audio[0].sampleCount, 44100u * 90);
  EXPECT_EQ(info.audio[0].supported, 1);
}

TEST_F(RealMediaReaderTest, RealAudioHeaderVersions) {
  struct Case {
    const char* name;
    Blob typeData;
    const char* codecName;
    uint16_t channels;
    uint32_t sampleRate;
  };
  Blob version3 = RealAudio5(1, 8000, 1, "lpcJ");
  // Setting byte 5, the low byte of the first version field, turns a version 5 header into a
  // version 3 one.
  version3[5] = 3;
  const Blob version5 = RealAudio5(1, 8000, 1, "cook");
  // The last two cases still give one audio stream with an empty codec name, zero rate and
  // channels: the MDPR alone counts the stream.
  const std::vector<Case> cases = {
      {"version 5", RealAudio5(21, 44100, 2, "cook"), "RealAudio 8,cook-21", 2, 44100},
      {"version 4 names its tag and keeps its own layout", RealAudio4(2, 22050, 1, "dnet"), ".ra4,dnet-2", 1, 22050},
      {"version 4 with a longer codec text", RealAudio4(7, 8000, 1, "sipr5"), ".ra4,sipr5-7", 1, 8000},
      {"version 3 is always the 14.4 coding, mono at 8 kHz", version3, ".ra3,lpcJ", 1, 8000},
      {"a multi-rate header is no RealAudio header", Bytes().text("MLTI").u16be(1).u16be(0).u16be(1).zeros(80), "", 0, 0},
      {"a version 5 header cut short", Blob(version5.begin(), version5.begin() + 68), "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetRealMediaInfo, Concat({FileHeader(), Mdpr(0, 64000, 5000, "Audio Stream", "audio/x-pn-realaudio",
                                                                 c.typeData)})), ReadFailure::kNone);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(GetText(info.audio[0].codecName), c.codecName);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].sampleCount, c.sampleRate * 5);
    EXPECT_EQ(info.audio[0].byteRate, 8000u);  // the stream's own fields are read in any case
    EXPECT_EQ(info.audio[0].duration, 5u);
  }
}

TEST_F(RealMediaReaderTest, StreamKindFromNameOrMimeType) {
  struct Case {
    const char* name;
    const char* mimeType;
    uint16_t audioCount;
    bool video;
  };
  // The lower-case "audio stream" with an image-map MIME type counts as neither audio nor video.
  const std::vector<Case> cases = {
      {"Audio Stream", "audio/x-pn-realaudio", 1, false},
      {"Video Stream", "video/x-pn-realvideo", 0, true},
      {"The Audio Stream", "audio/x-pn-realaudio", 1, false},  // as ffmpeg names its streams
      {"The Video Stream", "video/x-pn-realvideo", 0, true},
      {"Logical-fileinfo", "logical-fileinfo", 0, false},
      {"audio stream", "application/x-pn-imagemap", 0, false},
      {"", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Audio rows carry RealAudio type data, so only the kind decision differs between audio and
    // the other rows.
    const Blob typeData = c.video ? RealVideo("RV20", 320, 240, 25) : RealAudio4(1, 48000, 2, "dnet");
    ASSERT_EQ(RunOn(GetRealMediaInfo, Concat({FileHeader(), Mdpr(0, 64000, 5000, c.name, c.mimeType, typeData)})), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, c.audioCount);
    EXPECT_EQ(GetText(info.videoFourCC), c.video ? "RV20" : "");
    EXPECT_EQ(info.videoByteRate, c.video ? 8000u : 0u);
  }
}

TEST_F(RealMediaReaderTest, VideoStreams) {
  // A later video stream replaces the earlier one; type data without "VIDO" give no codec fields.
  ASSERT_EQ(RunOn(GetRealMediaInfo, Concat({FileHeader(), Mdpr(0, 64000, 5000, "Video", "video/x", RealVideo("RV30", 1, 2, 3)),
                                            Mdpr(1, 80000, 7000, "Video", "video/x", RealVideo("RV40", 4, 5, 6))})), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "RV40");
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.frameRateMilli, 6000u);
  EXPECT_EQ(info.videoDuration, 7u);

  // Multi-rate type data holds no "VIDO" block: no fourcc or size, yet the MDPR's byte rate and
  // the supported flag stand.
  ASSERT_EQ(RunOn(GetRealMediaInfo, Concat({FileHeader(), Mdpr(0, 64000, 5000, "Video Stream", "video/x-pn-multirate-realvideo",
                                                                Bytes().text("MLTI").zeros(40))})), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "");
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(info.videoByteRate, 8000u);
  EXPECT_EQ(info.videoSupported, 1);
}

TEST_F(RealMediaReaderTest, CountsEveryAudioStreamButFillsThreeSlots) {
  std::vector<Blob> parts = {FileHeader()};
  // Stream n has 8000*(n+1) bit/s and flavor n, so slot 2 holds 24000 bit/s, 3000 bytes a second,
  // named "dnet-2".
  for (uint16_t n = 0; n < 4; ++n)
    parts.push_back(Mdpr(n, 8000 * (n + 1), 5000, "Audio Stream", "audio/x-pn-realaudio", RealAudio4(n, 8000, 1, "dnet")));
  ASSERT_EQ(RunOn(GetRealMediaInfo, Concat(parts)), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_EQ(info.audio[2].byteRate, 3000u);
  EXPECT_EQ(GetText(info.audio[2].codecName), ".ra4,dnet-2");
}

TEST_F(RealMediaReaderTest, WalkEndsAtChunksThatDoNotFitOrLie) {
  const Blob audio = Mdpr(0, 64000, 5000, "Audio Stream", "audio/x-pn-realaudio", RealAudio5(5, 44100, 2, "cook"));
  const Blob video = Mdpr(1, 64000, 5000, "Video Stream", "video/x-pn-realvideo", RealVideo("RV40", 64, 48, 25));
  Blob lyingTypeLength = video;
  // Index 74 is 10 chunk header bytes, 30 fixed fields, the name's length byte, 12 for "Video
  // Stream", the MIME type's length byte and its 20 characters: the high byte of the type-specific
  // length.
  lyingTypeLength[10 + 30 + 1 + 12 + 1 + 20] = 0x7F;  // the type-specific length now runs past the chunk
  Blob shortProp = Prop(9000);
  // Cutting to 20 bytes and setting the size's low byte to 20 leaves a 10-byte body, short of the
  // duration at body offset 20.
  shortProp.resize(20);
  shortProp[7] = 20;
  struct Case {
    const char* name;
    Blob file;
    bool videoRead;
    uint32_t headerSize;
  };
  // Each case where the DATA chunk is never reached expects the same headerSize of 884.
  const std::vector<Case> cases = {
      {"no DATA chunk", Concat({FileHeader(), audio, video}), true, 884},
      {"a chunk with a newer version is passed over",
       Concat({FileHeader(), Chunk("MDPR", Blob(300, 0xFF), 1), audio, video, DataChunk()}), true,
       uint32_t(FileHeader().size() + 310 + audio.size() + video.size())},
      {"a header beyond the 16 KiB read", Concat({FileHeader(), audio, Chunk("CONT", Blob(17000, 0)), video, DataChunk()}),
       false, 884},
      {"a zero chunk size", Concat({FileHeader(), audio, Bytes().text("CONT").u32be(0).u16be(0), video}), false, 884},
      {"a chunk smaller than its own header", Concat({FileHeader(), audio, Bytes().text("CONT").u32be(6).u16be(0), video}),
       false, 884},
      {"a type-specific length past the chunk", Concat({FileHeader(), audio, lyingTypeLength, video}), false, 884},
      {"a PROP chunk too short for its duration", Concat({FileHeader(), audio, shortProp, video}), false, 884},
      {"a file cut inside a chunk", Concat({FileHeader(), audio, Blob(video.begin(), video.end() - 20)}), false, 884},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetRealMediaInfo, c.file), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);  // what came before stays
    EXPECT_EQ(info.width, c.videoRead ? 64 : 0);
    EXPECT_EQ(info.headerSize, c.headerSize);
    // No case has a PROP chunk the reader can use, so the file length stays 0.
    EXPECT_EQ(info.duration, 0u);
  }
}

TEST_F(RealMediaReaderTest, FailsOnlyOnFilesItCannotRead) {
  ExpectEmptyFileFails(GetRealMediaInfo);
  // Four bytes of signature and nothing else still count as read, with no streams.
  EXPECT_EQ(RunOn(GetRealMediaInfo, Bytes().text(".RMF")), ReadFailure::kNone);
  EXPECT_EQ(info.headerSize, 884u);
}

// Files written by ffmpeg 5.1 (tests/fixtures/PROVENANCE.md): its streams are named "The Audio
// Stream" and "The Video Stream" and carry version 4 RealAudio headers with AC-3 ("dnet"), whose
// flavor is a sample rate code. Values as ffprobe reports them.
TEST_F(RealMediaReaderTest, FilesWrittenByFfmpeg) {
  struct Case {
    const char* file;
    const char* fourcc;
    int width, height;
    uint32_t frameRateMilli, videoByteRate;
    const char* audioCodecName;
    uint16_t channels;
    uint32_t sampleRate, audioByteRate, duration;
  };
  const std::vector<Case> cases = {
      {"rm/rv10_ac3.rm", "RV10", 128, 96, 15000, 12500, ".ra4,dnet-1", 2, 48000, 8000, 2},
      {"rm/rv20_ac3.rm", "RV20", 160, 120, 25000, 10000, ".ra4,dnet-2", 1, 44100, 12000, 1},
      {"rm/ac3_only.rm", "", 0, 0, 0, 0, ".ra4,dnet-3", 2, 32000, 8000, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(RunOnPath(GetRealMediaInfo, test::FixturePath(c.file)), ReadFailure::kNone);
    EXPECT_EQ(GetText(info.videoFourCC), c.fourcc);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli);
    EXPECT_EQ(info.videoByteRate, c.videoByteRate);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(GetText(info.audio[0].codecName), c.audioCodecName);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].byteRate, c.audioByteRate);
    EXPECT_EQ(info.duration, c.duration);
    // A header size below the 884 of the no-DATA cases shows the walk reached DATA.
    EXPECT_LT(info.headerSize, 884u);  // the DATA chunk was found
  }
}

// Real-world files from the shared samples (skipped when absent). The RM file is a RealProducer
// header with a cook stream and a Logical-fileinfo stream (its values read by hand: ffprobe gives up
// on it); the RA file is a bare RealAudio file, which holds no chunks to walk.
TEST_F(RealMediaReaderTest, PublicSamples) {
  const auto rm = test::PublicSample("exiftool__Real.rm");
  const auto ra = test::PublicSample("exiftool__Real.ra");
  if (rm.empty() || ra.empty()) GTEST_SKIP() << "public samples not present";
  ASSERT_EQ(RunOnPath(GetRealMediaInfo, rm), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(GetText(info.audio[0].codecName), "RealAudio 8,cook-21");
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].channels, 2);
  // 32041 bit/s in integer division gives 4005 bytes a second.
  EXPECT_EQ(info.audio[0].byteRate, 32041u / 8);
  EXPECT_EQ(info.audio[0].duration, 1u);  // 1857 ms
  // 95 ms rounds down to 0 whole seconds, while the stream's own 1857 ms gives 1.
  EXPECT_EQ(info.duration, 0u);           // its PROP chunk says 95 ms
  EXPECT_EQ(GetText(info.videoFourCC), "");

  ASSERT_EQ(RunOnPath(GetRealMediaInfo, ra), ReadFailure::kNone);
  // A bare RealAudio file has no MDPR chunk, so no stream is counted and the walk never finds
  // DATA.
  EXPECT_EQ(info.audioCount, 0);
  EXPECT_EQ(info.headerSize, 884u);
}

}  // namespace
}  // namespace mv
