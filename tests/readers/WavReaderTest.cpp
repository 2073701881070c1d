/*
 * Tests the WAV reader on files written by ffmpeg and on RIFF, RF64 and BW64 files built in memory
 * from the chunk helpers below. Each case runs the reader through the ReaderTest fixture, then
 * checks the `info` it filled and the `last` run's read counts, streams and tags. The checks cover
 * the format tag, the sample count, the data size and the duration. Other tests check which broken
 * headers fail, and that the bytes read stay bounded however long the file or however many chunks
 * it has.
 */
#include <string>
#include <vector>

#include "readers/ReaderTest.h"
#include "readers/WavReader.h"

namespace mv {
namespace {

using test::Bytes;
using test::Concat;
using Blob = std::vector<uint8_t>;

// The stated size goes in unchanged, so it can differ from the body; the cases use this for a size
// of 0, sizes past the end and 0xFFFFFFFF. An odd body gets one zero pad byte that the stated size
// does not count, as RIFF chunks do.
Blob Chunk(const std::string& id, const Blob& body, uint32_t statedSize) {
  Bytes b;
  b.text(id).u32(statedSize).append(body);
  if (body.size() & 1) b.u8(0);
  return b.data();
}
// The usual chunk, whose stated size is its body's length.
Blob Chunk(const std::string& id, const Blob& body) { return Chunk(id, body, uint32_t(body.size())); }

// The fields of a basic fmt body in their order. The compressed cases pass 0 bits.
Blob Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byteRate, uint16_t blockAlign, uint16_t bits = 16) {
  return Bytes().u16(tag).u16(channels).u32(rate).u32(byteRate).u16(blockAlign).u16(bits).data();
}

// WAVE_FORMAT_EXTENSIBLE with the sub-format GUID's first four bytes and its remaining twelve.
Blob Extensible(uint16_t channels, uint32_t rate, uint16_t blockAlign, uint32_t subFormat, const Blob& guidRest) {
  // A 40-byte fmt body with tag 0xFFFE, a byte rate of rate × blockAlign and 24 bits. It is
  // followed by an extension size of 22, 24 valid bits and channel mask 0x3F. For example,
  // Extensible(6, 48000, 18, …) states 864,000 bytes a second.
  return Bytes().append(Fmt(0xFFFE, channels, rate, rate * blockAlign, blockAlign, 24)).u16(22).u16(24).u32(0x3F)
      .u32(subFormat).append(guidRest).data();
}
// Behind a sub-format of 3 this tail gives tag 3; behind twelve 0xAB bytes the tag stays 0xFFFE.
const Blob kBaseGuidRest = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A stated size of 0 means "compute it": the chunks plus the 4 bytes of "WAVE". So a size of 0
// itself cannot be written this way.
Blob Riff(const std::string& form, const std::vector<Blob>& chunks, uint32_t statedSize = 0) {
  const Blob body = Concat(chunks);
  return Bytes().text(form).u32(statedSize ? statedSize : uint32_t(body.size() + 4)).text("WAVE").append(body).data();
}

// A ds64 body of the three 64-bit sizes and a table count of 0.
Blob Ds64(uint64_t riffSize, uint64_t dataSize, uint64_t samples) {
  return Chunk("ds64", Bytes().u64(riffSize).u64(dataSize).u64(samples).u32(0).data());
}

class WavReaderTest : public test::ReaderTest {};

// Files written by ffmpeg 5.1 (tests/fixtures/PROVENANCE.md); the values are ffprobe's.
TEST_F(WavReaderTest, FilesWrittenByFfmpeg) {
  struct Case {
    const char* file;
    uint16_t tag, channels;
    uint32_t sampleRate, byteRate, sampleCount, duration;
  };
  // The duration is whole seconds, cut down. pcm_s24le_51 has 2,000 samples at 8,000 Hz, which is
  // 0.25 s and gives 0. adpcm_ima's 44,902 samples at 22,050 Hz give 2.
  const std::vector<Case> cases = {
      {"wav/pcm_s16le.wav", 0x0001, 1, 8000, 16000, 8000, 1},
      {"wav/pcm_s24le_51.wav", 0x0001, 6, 8000, 144000, 2000, 0},  // extensible, PCM sub-format; 0.25 s
      {"wav/adpcm_ima.wav", 0x0011, 1, 22050, 16000, 44902, 2},    // the fact chunk's count
      {"wav/alaw.wav", 0x0006, 1, 8000, 8000, 8000, 1},
      {"wav/mp3.wav", 0x0055, 1, 22050, 4000, 45205, 2},
      {"wav/ac3.wav", 0x2000, 1, 48000, 8000, 49152, 1},
      {"wav/dts.wav", 0x2001, 6, 48000, 96000, 48128, 1},
      {"wav/rf64.wav", 0x0001, 1, 8000, 16000, 8000, 1},  // sizes from ds64
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(RunOnPath(GetWavInfo, test::FixturePath(c.file)), ReadFailure::kNone);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, c.tag);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].byteRate, c.byteRate);
    EXPECT_EQ(info.audio[0].sampleCount, c.sampleCount);
    EXPECT_EQ(info.audio[0].duration, c.duration);
    EXPECT_EQ(info.duration, c.duration);
    // The data size with its pad byte, plus the header, must make up the whole file, so each
    // fixture's data chunk is its last.
    const uint32_t padded = info.audio[0].size + (info.audio[0].size & 1);
    EXPECT_EQ(info.headerSize + padded, std::filesystem::file_size(test::FixturePath(c.file)));
    EXPECT_EQ(info.calcSize, std::filesystem::file_size(test::FixturePath(c.file)));
    EXPECT_TRUE(Notes().empty());
  }
}

TEST_F(WavReaderTest, ChunkLayouts) {
  const Blob pcm = Fmt(1, 2, 44100, 176400, 4);
  const Blob tenSeconds(1764000, 0);
  struct Case {
    const char* name;
    Blob file;
    uint16_t tag;
    uint32_t sampleCount, size, duration;
  };
  // tenSeconds is 1,764,000 bytes at 176,400 bytes a second, so 10 s. With a block of 4 that is
  // 441,000 samples. In the case without fact, 72,000 bytes at 24,000 bytes a second give 3 s and
  // no sample count.
  const std::vector<Case> cases = {
      {"PCM: samples from the size", Riff("RIFF", {Chunk("fmt ", pcm), Chunk("data", tenSeconds)}), 1, 441000,
       1764000, 10},
      {"unknown chunks and an odd size's pad byte are passed over",
       Riff("RIFF", {Chunk("bext", Blob(601, 1)), Chunk("fmt ", pcm), Chunk("LIST", Blob(3, 0)),
                     Chunk("data", tenSeconds)}),
       1, 441000, 1764000, 10},
      {"fmt after data: data is jumped over", Riff("RIFF", {Chunk("data", tenSeconds), Chunk("fmt ", pcm)}), 1,
       441000, 1764000, 10},
      {"a data size of 0 (written as a stream) counts the bytes there",
       Riff("RIFF", {Chunk("fmt ", pcm), Chunk("data", tenSeconds, 0)}), 1, 441000, 1764000, 10},
      {"a data size past the end (a cut file) counts the bytes there",
       Riff("RIFF", {Chunk("fmt ", pcm), Chunk("data", tenSeconds, 9000000)}), 1, 441000, 1764000, 10},
      {"compressed: samples from fact",
       Riff("RIFF", {Chunk("fmt ", Fmt(0x55, 2, 44100, 16000, 1, 0)), Chunk("fact", Bytes().u32(44100 * 7).data()),
                     Chunk("data", Blob(1000, 0))}),
       0x55, 44100 * 7, 1000, 7},
      {"compressed without fact: the byte rate",
       Riff("RIFF", {Chunk("fmt ", Fmt(0x2000, 2, 48000, 24000, 1536, 0)), Chunk("data", Blob(72000, 0))}), 0x2000, 0,
       72000, 3},
      {"extensible, registered sub-format: its tag",
       Riff("RIFF", {Chunk("fmt ", Extensible(6, 48000, 18, 3, kBaseGuidRest)), Chunk("data", Blob(18 * 48000, 0))}),
       3, 48000, 18 * 48000, 1},
      {"extensible, another GUID: the extensible tag, no sample count from the size",
       Riff("RIFF", {Chunk("fmt ", Extensible(4, 48000, 12, 1, Blob(12, 0xAB))), Chunk("data", Blob(12 * 48000, 0))}),
       0xFFFE, 0, 12 * 48000, 1},
      {"RF64: data size from ds64",
       Riff("RF64", {Ds64(0, 1764000, 0), Chunk("fmt ", pcm), Chunk("data", tenSeconds, 0xFFFFFFFF)}, 0xFFFFFFFF), 1,
       441000, 1764000, 10},
      {"BW64: sample count from ds64 where fact says 0xFFFFFFFF",
       Riff("BW64", {Ds64(0, 500, 44100 * 5), Chunk("fmt ", Fmt(0x55, 1, 44100, 8000, 1, 0)),
                     Chunk("fact", Bytes().u32(0xFFFFFFFF).data()), Chunk("data", Blob(500, 0), 0xFFFFFFFF)},
            0xFFFFFFFF),
       0x55, 44100 * 5, 500, 5},
      {"fmt without data: the coding, no length", Riff("RIFF", {Chunk("fmt ", pcm)}), 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetWavInfo, c.file), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, c.tag);
    EXPECT_EQ(info.audio[0].sampleCount, c.sampleCount);
    EXPECT_EQ(info.audio[0].size, c.size);
    EXPECT_EQ(info.audio[0].duration, c.duration);
  }
}

TEST_F(WavReaderTest, FilesWithoutAFormatFail) {
  // Every case lacks a usable fmt chunk. The 0xFFFFFFFF junk chunk sends the walk past the end
  // before fmt, and a 14-byte fmt is too short for its fields.
  const std::vector<std::pair<const char*, Blob>> cases = {
      {"zeros after the header", Bytes().text("RIFF").u32(100000).text("WAVE").zeros(100000).data()},
      {"garbage where a chunk should be", Bytes().text("RIFF").u32(100).text("WAVE").u32(0x01020304).u32(8).data()},
      {"a 4 GiB chunk before fmt is jumped, never read",
       Riff("RIFF", {Chunk("junk", Blob(16, 0), 0xFFFFFFFF), Chunk("fmt ", Fmt(1, 1, 8000, 16000, 2))})},
      {"fmt too short for its fields", Riff("RIFF", {Chunk("fmt ", Blob(14, 1)), Chunk("data", Blob(100, 0))})},
      {"a header cut short", Bytes().text("RIFF").u32(100).text("WAVEfm").data()},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunOn(GetWavInfo, file), ReadFailure::kHeadersIncomplete);
    EXPECT_EQ(info.audio[0].duration, 0u);
    // At most one read call: a failing file is not read past its head, and the skipped 4 GiB span
    // is never fetched.
    EXPECT_LE(last.reads.calls, 1u);
  }
  ExpectEmptyFileFails(GetWavInfo);
}

// Bytes read do not grow with the file: the head for a short file and for one 100 times longer;
// chunks past the head cost a window each, up to a budget, however many they are.
TEST_F(WavReaderTest, ReadsDoNotGrowWithTheFile) {
  const Blob fmt = Chunk("fmt ", Fmt(1, 2, 44100, 176400, 4));
  ASSERT_EQ(RunOn(GetWavInfo, Riff("RIFF", {fmt, Chunk("data", Blob(20000, 0))})), ReadFailure::kNone);
  // The baseline read count for a file whose data fits the head. The 2 MB file must cost the same
  // number of calls.
  const ReadCount shortFile = last.reads;
  ASSERT_EQ(RunOn(GetWavInfo, Riff("RIFF", {fmt, Chunk("data", Blob(2000000, 0))})), ReadFailure::kNone);
  // RecordProperty only logs the counts in the test report; the checks are the EXPECTs.
  RecordProperty("short_bytes", std::to_string(shortFile.bytes) + " in " + std::to_string(shortFile.calls));
  RecordProperty("long_bytes", std::to_string(last.reads.bytes) + " in " + std::to_string(last.reads.calls));
  EXPECT_EQ(last.reads.calls, shortFile.calls);
  EXPECT_EQ(info.audio[0].size, 2000000u);

  // fmt behind a 1 MB chunk: one window past the head.
  ASSERT_EQ(RunOn(GetWavInfo, Riff("RIFF", {Chunk("JUNK", Blob(1000000, 0)), fmt, Chunk("data", Blob(400, 0))})), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  // The 1 MB JUNK chunk is jumped, and fmt behind it costs exactly one more call.
  EXPECT_EQ(last.reads.calls, shortFile.calls + 1);

  // 50,000 empty chunks: the walk stops at its budget.
  Blob many;
  // Each chunk is an id with a stated size of 0: 8 bytes each, 400,000 in all. The walk gives up
  // before reaching fmt, which is why the run reports kHeadersIncomplete.
  for (int i = 0; i < 50000; ++i) many.insert(many.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
  EXPECT_EQ(RunOn(GetWavInfo, Riff("RIFF", {many, fmt})), ReadFailure::kHeadersIncomplete);
  EXPECT_LE(last.reads.calls, shortFile.calls + 4);
}

TEST_F(WavReaderTest, StreamAndTagsFromTheChunksBeforeTheSamples) {
  // An extensible 5.1 stream of 24 bits (speaker mask 0x3F), INFO texts and a broadcast extension.
  Bytes bext;
  // The bext fields are fixed-width. The description fills 256 bytes (13 + 243) and the originator
  // 32 (8 + 24). Then come 32 zero bytes, so the date starts at byte 320.
  bext.text("Recorded live").zeros(256 - 13).text("Studio B").zeros(32 - 8).zeros(32).text("2024-05-01").zeros(200);
  // INAM's text ends in a NUL that the title tag does not keep.
  const Blob info = Bytes().text("INFO").append(Chunk("INAM", Bytes().text("Title").u8(0).data()))
                        .append(Chunk("ISFT", Bytes().text("Lavf").data())).append(Chunk("ICRD", Bytes().text("1999").data())).data();
  // A LIST whose stated size runs past the file: its texts are not read, nothing is read out of bounds.
  const Blob lying = Bytes().text("LIST").u32(0xFFFFFF00).text("INFO").append(Chunk("IART", Bytes().text("never").data())).data();
  // 10 frames of 6 channels at 3 bytes each: 180 bytes.
  const Blob data = Chunk("data", Blob(6 * 3 * 10, 0));
  ASSERT_EQ(RunOn(GetWavInfo, Riff("RIFF", {Chunk("fmt ", Extensible(6, 48000, 18, 1, kBaseGuidRest)), Chunk("bext", bext.data()),
                                             Chunk("LIST", info), data})),
            ReadFailure::kNone);
  ASSERT_EQ(last.streams.streams.size(), 1u);
  const MediaStream& s = last.streams.streams[0];
  // The codec name and bit depth follow from sub-format 1 with the base GUID tail and 24 bits, and
  // the layout from mask 0x3F.
  EXPECT_EQ(s.codec, "pcm_s24le");
  EXPECT_EQ(s.bitDepth, 24);
  EXPECT_EQ(s.channelLayout, "5.1");
  EXPECT_EQ(last.streams.Tag("title"), "Title");
  EXPECT_EQ(last.streams.Tag("encoder"), "Lavf");
  EXPECT_EQ(last.streams.Tag("description"), "Recorded live");
  EXPECT_EQ(last.streams.Tag("originator"), "Studio B");
  EXPECT_EQ(last.streams.Tag("date"), "2024-05-01");  // the broadcast extension's came first

  // The LIST states nearly 4 GiB, so its IART text is passed over. A plain 16-bit fmt states no
  // channel layout.
  ASSERT_EQ(RunOn(GetWavInfo, Riff("RIFF", {Chunk("fmt ", Fmt(1, 2, 8000, 32000, 4)), lying})), ReadFailure::kNone);
  EXPECT_TRUE(last.streams.tags.empty());
  EXPECT_EQ(last.streams.streams[0].bitDepth, 16);
  EXPECT_EQ(last.streams.streams[0].channelLayout, "");
}

}  // namespace
}  // namespace mv
