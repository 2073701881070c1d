// The ISO base media reader on files made by ffmpeg (tests/fixtures/PROVENANCE.md) and on
// byte-built boxes for the damaged and hostile cases.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "readers/ContainerTable.h"
#include "readers/Mp4Reader.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

using test::Bytes;
using Blob = std::vector<uint8_t>;

// A box: 32-bit size, type, body.
Blob Box(const std::string& type, const Blob& body) {
  return Bytes().u32be(uint32_t(8 + body.size())).text(type).append(body);
}
Blob Boxes(const std::vector<Blob>& boxes) { return test::Concat(boxes); }

Blob Ftyp() { return Box("ftyp", Bytes().text("isom").u32be(512).text("isomiso2mp41")); }

// mvhd / mdhd version 0: times, time scale, duration (mvhd's rate, volume and matrix left zero).
Blob Mvhd(uint32_t timescale, uint32_t duration) {
  return Box("mvhd", Bytes().zeros(12).u32be(timescale).u32be(duration).zeros(80));
}
Blob Mdhd(uint32_t timescale, uint32_t duration) {
  return Box("mdhd", Bytes().zeros(12).u32be(timescale).u32be(duration).zeros(4));
}
Blob Tkhd(uint32_t id, uint32_t width, uint32_t height) {
  return Box("tkhd", Bytes().zeros(12).u32be(id).zeros(60).u32be(width << 16).u32be(height << 16));
}
Blob Hdlr(const std::string& handler) { return Box("hdlr", Bytes().zeros(8).text(handler).zeros(13)); }
Blob VideoEntry(const std::string& code, uint16_t width, uint16_t height, const Blob& children = {}) {
  return Box(code, Bytes().zeros(6).u16be(1).zeros(16).u16be(width).u16be(height).zeros(50).append(children));
}
Blob AudioEntry(const std::string& code, uint16_t channels, uint32_t rate, const Blob& children = {}) {
  return Box(code, Bytes().zeros(6).u16be(1).zeros(8).u16be(channels).u16be(16).zeros(4).u32be(rate << 16).append(children));
}
Blob Stsd(const Blob& entry) { return Box("stsd", Bytes().zeros(4).u32be(1).append(entry)); }
Blob Stts(uint32_t count, uint32_t delta) { return Box("stts", Bytes().zeros(4).u32be(1).u32be(count).u32be(delta)); }
// stsz with its table: sizes holds the entries actually written, count what the header claims.
Blob Stsz(uint32_t count, const std::vector<uint32_t>& sizes) {
  Bytes b;
  b.zeros(8).u32be(count);
  for (uint32_t s : sizes) b.u32be(s);
  return Box("stsz", b);
}
Blob Trak(uint32_t id, const std::string& handler, uint32_t timescale, uint32_t duration, const Blob& stbl,
          uint32_t width = 0, uint32_t height = 0) {
  return Box("trak", Boxes({Tkhd(id, width, height),
                            Box("mdia", Boxes({Mdhd(timescale, duration), Hdlr(handler),
                                               Box("minf", Box("stbl", stbl))}))}));
}
Blob VideoTrak(uint32_t frames = 50) {
  return Trak(1, "vide", 12800, frames * 512,
              Boxes({Stsd(VideoEntry("avc1", 320, 240)), Stts(frames, 512), Stsz(frames, std::vector<uint32_t>(frames, 1000))}),
              320, 240);
}
Blob Moov(const std::vector<Blob>& children) { return Box("moov", Boxes(children)); }

class Mp4ReaderTest : public test::ReaderTest {
 protected:
  ReadFailure RunOnFixture(const std::string& name) { return RunOnPath(GetMp4Info, test::FixturePath("mp4/" + name)); }
};

struct Mp4File {
  const char* name;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameRateMilli, frameCount;
  uint16_t aspectRatio100;  // 0: square pixels, the record leaves it to the picture size
  uint32_t duration;
  uint16_t formatTag, channels;
  uint32_t sampleRate;
};

// ffprobe 5.1.9's values for each file (codec_tag_string, width, height, r_frame_rate, nb_frames,
// display_aspect_ratio where not square, format duration rounded, sample_rate, channels).
TEST_F(Mp4ReaderTest, FilesMadeByFfmpegAgreeWithFfprobe) {
  const Mp4File files[] = {
      {"h264-aac.mp4", "avc1", 64, 48, 10000, 10, 0, 1, 0x00FF, 1, 8000},
      {"h264-aac-faststart.mp4", "avc1", 64, 48, 10000, 10, 0, 1, 0x00FF, 1, 8000},
      {"hevc-ac3.mp4", "hvc1", 64, 64, 25000, 25, 0, 1, 0x2000, 2, 48000},
      {"mpeg4-opus-16x9.mp4", "mp4v", 64, 48, 29970, 30, 178, 1, 0x704F, 2, 48000},
      {"mjpeg-pcm.mov", "jpeg", 48, 32, 5000, 5, 0, 1, 0x0001, 2, 8000},
      {"prores-hq.mov", "apch", 64, 48, 24000, 12, 0, 1, 0, 0, 0},
      {"h263-aac.3gp", "s263", 176, 144, 15000, 15, 0, 1, 0x00FF, 1, 8000},
      {"fragmented.mp4", "avc1", 64, 48, 10000, 0, 0, 2, 0x00FF, 1, 8000},
      {"alac.m4a", "", 0, 0, 0, 0, 0, 1, 0x6C61, 2, 44100},
      {"flac.mp4", "", 0, 0, 0, 0, 0, 1, 0xF1AC, 1, 44100},
  };
  for (const Mp4File& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(RunOnFixture(f.name), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, f.fourcc);
    EXPECT_EQ(info.width, f.width);
    EXPECT_EQ(info.height, f.height);
    EXPECT_EQ(info.frameRateMilli, f.frameRateMilli);
    EXPECT_EQ(info.frameCount, f.frameCount);
    EXPECT_EQ(info.aspectRatio100, f.aspectRatio100);
    EXPECT_EQ(info.duration, f.duration);
    EXPECT_EQ(info.audioCount, f.formatTag ? 1 : 0);
    EXPECT_EQ(info.audio[0].formatTag, f.formatTag);
    EXPECT_EQ(info.audio[0].channels, f.channels);
    EXPECT_EQ(info.audio[0].sampleRate, f.sampleRate);
  }
}

TEST_F(Mp4ReaderTest, StreamSizesAndRatesComeFromTheSampleTables) {
  ASSERT_EQ(RunOnFixture("mjpeg-pcm.mov"), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].byteRate, 32000u);  // 8000 Hz x 2 channels x 16 bits
  EXPECT_EQ(info.audio[0].size, 32000u);
  EXPECT_EQ(info.audio[0].sampleCount, 8000u);
  EXPECT_GT(info.videoSize, 0u);
  EXPECT_EQ(info.videoByteRate, info.videoSize);  // one second of video

  // Hand-made: 50 frames of 1000 bytes at 25 fps, 2 s.
  ASSERT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Moov({Mvhd(1000, 2000), VideoTrak()})})), ReadFailure::kNone);
  EXPECT_EQ(info.videoSize, 50000u);
  EXPECT_EQ(info.videoByteRate, 25000u);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.videoDuration, 2u);
  EXPECT_EQ(info.headerSize, Moov({Mvhd(1000, 2000), VideoTrak()}).size());
}

TEST_F(Mp4ReaderTest, ProbeTakesFileTypeBoxesAndOldQuickTimeHeadsOnly) {
  const struct {
    const char* what;
    Blob head;
    bool expected;
  } cases[] = {
      {"ftyp at 4", Boxes({Ftyp(), Box("mdat", Blob(8))}), true},
      {"moov first (no ftyp)", Boxes({Moov({Mvhd(600, 600)}), Box("mdat", Blob(8))}), true},
      {"wide then mdat", Boxes({Box("wide", {}), Box("mdat", Blob(16))}), true},
      {"mdat to the end", Bytes().u32be(0).text("mdat").zeros(64), true},
      {"free of size 3", Bytes().u32be(3).text("free").zeros(64), false},
      {"free then garbage", Boxes({Box("free", Blob(8)), Blob{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04}}), false},
      {"RIFF", Bytes().text("RIFF").u32(100).text("AVI ").zeros(64), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsIsoMediaHead(ByteView(c.head)), c.expected);
  }
}

// Whether the file's end is read ahead with its head: wherever the walk would leave the head.
TEST_F(Mp4ReaderTest, TheEndIsWantedUnlessAWholeUnfragmentedMovieBoxLeadsTheHead) {
  const Blob mdatHeader = Bytes().u32be(50'000'000).text("mdat").zeros(64);  // the head holds its start
  Blob cutMoov = Box("moov", Blob(4000));
  cutMoov.resize(1000);
  const struct {
    const char* what;
    Blob head;
    bool expected;
  } cases[] = {
      {"movie box first", Boxes({Ftyp(), Moov({Mvhd(600, 600), VideoTrak()}), mdatHeader}), false},
      {"media data first", Boxes({Ftyp(), Box("free", {}), mdatHeader}), true},
      {"fragmented", Boxes({Ftyp(), Moov({Mvhd(600, 0), VideoTrak(), Box("mvex", Box("trex", Blob(24)))}), Box("moof", Blob(16))}), true},
      {"movie box cut by the head", cutMoov, true},
      {"garbage", Bytes().u32be(3).text("free").zeros(64), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Mp4ReadsItsEnd(ByteView(c.head)), c.expected);
  }
}

TEST_F(Mp4ReaderTest, DamagedFilesFailButKeepWhatTheyHold) {
  ExpectEmptyFileFails(GetMp4Info);

  // Moov at the end, cut off: nothing to read.
  const Blob whole = test::ReadFileBytes(test::FixturePath("mp4/h264-aac.mp4"));
  EXPECT_EQ(RunOn(GetMp4Info, Blob(whole.begin(), whole.begin() + 6000)), ReadFailure::kHeadersIncomplete);
  EXPECT_EQ(Reason(), LangText(TextId::kHeadersIncomplete));

  // Cut inside moov (faststart: ftyp, then moov from byte 32): the video track is there, the audio
  // track cut away.
  const Blob faststart = test::ReadFileBytes(test::FixturePath("mp4/h264-aac-faststart.mp4"));
  EXPECT_EQ(RunOn(GetMp4Info, Blob(faststart.begin(), faststart.begin() + 900)), ReadFailure::kTruncated);
  EXPECT_STREQ(info.videoFourCC, "avc1");
  EXPECT_EQ(info.width, 64);

  // A box smaller than its header ends the walk.
  EXPECT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Bytes().u32be(4).text("moov").zeros(64)})), ReadFailure::kHeadersIncomplete);
}

TEST_F(Mp4ReaderTest, HugeSizeFieldsReadNoMoreThanTheFileHas) {
  // A moov claiming 4 GiB (64-bit size) in a small file, and a sample size table claiming 2^32-1
  // entries with three written.
  const Blob body = Boxes({Mvhd(1000, 3000),
                           Trak(1, "vide", 1000, 3000, Boxes({Stsd(VideoEntry("avc1", 16, 16)), Stts(3, 1000), Stsz(0xFFFFFFFF, {10, 20, 30})}))});
  const Blob file = Boxes({Ftyp(), Bytes().u32be(1).text("moov").u32be(1).u32be(8).append(body)});
  EXPECT_EQ(RunOn(GetMp4Info, file), ReadFailure::kTruncated);  // cut short of its claimed size
  EXPECT_LE(last.reads.bytes, file.size() + 64);
  EXPECT_STREQ(info.videoFourCC, "avc1");
  EXPECT_EQ(info.frameCount, 0xFFFFFFFFu);
  EXPECT_EQ(info.videoSize, 0xFFFFFFFFu);  // estimated from the three sizes, held to 32 bits
}

TEST_F(Mp4ReaderTest, TracksGiveTheAspectTheAudioCountAndEncryption) {
  const Blob paspEntry = VideoEntry("avc1", 720, 576, Box("pasp", Bytes().u32be(64).u32be(45)));
  const Blob encrypted = AudioEntry("enca", 6, 48000, Box("sinf", Box("frma", Bytes().text("ac-3"))));
  const Blob file = Boxes({Ftyp(), Moov({Mvhd(1000, 10000),
                                        Trak(1, "vide", 25, 250, Boxes({Stsd(paspEntry), Stts(250, 1)}), 720, 576),
                                        Trak(2, "soun", 48000, 480000, Stsd(AudioEntry("mp4a", 2, 48000))),
                                        Trak(3, "soun", 48000, 480000, Stsd(encrypted)),
                                        Trak(4, "soun", 44100, 441000, Stsd(AudioEntry("sowt", 1, 44100))),
                                        Trak(5, "soun", 8000, 80000, Stsd(AudioEntry("samr", 1, 8000))),
                                        Trak(6, "text", 1000, 10000, {})})});
  ASSERT_EQ(RunOn(GetMp4Info, file), ReadFailure::kNone);
  EXPECT_EQ(info.aspectRatio100, 178);  // 720 x 64/45 : 576 = 16:9
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.duration, 10u);
  EXPECT_EQ(info.audioCount, 4);  // the fourth has no slot; the text track is not audio
  EXPECT_EQ(info.audio[0].formatTag, 0x00FF);
  EXPECT_EQ(info.audio[1].formatTag, 0x2000);
  EXPECT_EQ(info.audio[1].channels, 6);
  EXPECT_EQ(info.drm, 1);
  EXPECT_EQ(info.audio[2].formatTag, 0x0001);
  EXPECT_EQ(info.audio[2].byteRate, 88200u);
}

TEST_F(Mp4ReaderTest, AnEac3ProgramCountsWhatItsDependentSubstreamsAdd) {
  struct Case {
    const char* name;
    Blob dec3;
    uint16_t channels;
  } cases[] = {
      // 5.1 (acmod 7, lfeon) with no dependent substream.
      {"5.1", {0x00, 0x80, 0x20, 0x0F, 0x00}, 6},
      // As ffmpeg 5.1 writes it for 5.1 and a dependent substream with the rear pair: one dependent
      // substream, chan_loc 0x010 (a pair).
      {"7.1 as ffmpeg writes it", {0x00, 0x80, 0x20, 0x0F, 0x02, 0x10}, 8},
      {"5.1 and a back centre (Cs, bit 2)", {0x00, 0x80, 0x20, 0x0F, 0x02, 0x04}, 7},
      {"5.1 and LFE2 (bit 8)", {0x00, 0x80, 0x20, 0x0F, 0x03, 0x00}, 7},
      {"a box cut before chan_loc", {0x00, 0x80, 0x20, 0x0F, 0x02}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Blob file = Boxes({Ftyp(), Moov({Mvhd(1000, 10000),
                                          Trak(1, "soun", 48000, 480000, Stsd(AudioEntry("ec-3", 2, 48000, Box("dec3", c.dec3))))})});
    ASSERT_EQ(RunOn(GetMp4Info, file), ReadFailure::kNone);
    EXPECT_EQ(info.audio[0].formatTag, 0xEAC3);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  }
}

// Bytes read stay the head window plus the movie box (or, fragmented, the random access box and the
// last fragment), however long the file: generated at test time with ffmpeg, a 1 s and a 100 s file.
TEST_F(Mp4ReaderTest, BytesReadDoNotGrowWithTheMediaData) {
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  struct Run {
    ReadCount reads;
    uint32_t moov;
  };
  auto make = [&](int seconds, const std::string& flags) {
    const std::filesystem::path path = dir.path() / ("long" + std::to_string(seconds) + flags.substr(0, 5) + ".mp4");
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i "
                                "sine=frequency=440:sample_rate=8000 -t " + std::to_string(seconds) +
                                " -c:v libx264 -preset ultrafast -g 10 -c:a aac -b:a 16k -ac 1 " + flags + " " + path.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(RunOnPath(GetMp4Info, path), ReadFailure::kNone);
    EXPECT_EQ(info.duration, uint32_t(seconds));
    std::printf("%-10s %3d s, %9ju bytes: %7ju bytes read in %ju calls\n", flags.empty() ? "moov-end" : "fragmented", seconds,
                uintmax_t(std::filesystem::file_size(path)), uintmax_t(last.reads.bytes), uintmax_t(last.reads.calls));
    return Run{last.reads, info.headerSize};
  };
  // Moov at the end: the head window; then, past it, the movie box's header and the box itself.
  const Run shortRun = make(1, ""), longRun = make(100, "");
  EXPECT_EQ(shortRun.reads.calls, 1u);
  EXPECT_EQ(longRun.reads.calls, 3u);
  EXPECT_LE(longRun.reads.bytes, MediaSource::kHeadWindow + longRun.moov + 16);
  // Fragmented: the head, the random access box's closing mfro, the mfra, the last moof.
  const Run shortFragmented = make(1, "-movflags frag_keyframe+empty_moov");
  const Run longFragmented = make(100, "-movflags frag_keyframe+empty_moov");
  EXPECT_EQ(shortFragmented.reads.calls, 1u);
  EXPECT_LE(longFragmented.reads.calls, 6u);
  EXPECT_LE(longFragmented.reads.bytes, MediaSource::kHeadWindow + 64 * 1024);
}

TEST_F(Mp4ReaderTest, TheContainerTableRecognisesAndNamesIt) {
  const ContainerDescriptor* row = nullptr;
  for (const ContainerDescriptor& c : Containers())
    if (c.code == kContainerMp4) row = &c;
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "MP4");
  EXPECT_EQ(row->reader, &GetMp4Info);
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// tkhd version 0 with its flags and the display matrix's a, b, c, d (16.16; u, v, w as usual).
Blob TkhdTurned(uint32_t id, uint32_t flags, int32_t a, int32_t b, int32_t c, int32_t d) {
  return Box("tkhd", Bytes().u32be(flags).zeros(8).u32be(id).zeros(24).u32be(uint32_t(a)).u32be(uint32_t(b)).zeros(4)
                         .u32be(uint32_t(c)).u32be(uint32_t(d)).zeros(12).u32be(0x40000000).u32be(64 << 16).u32be(48 << 16));
}
Blob MdhdLanguage(uint16_t language) { return Box("mdhd", Bytes().zeros(12).u32be(1000).u32be(1000).u16be(language).zeros(2)); }
Blob TrakWith(const Blob& tkhd, const Blob& mdhd, const Blob& hdlr, const Blob& stsd, const std::vector<Blob>& more = {}) {
  std::vector<Blob> children = {tkhd, Box("mdia", Boxes({mdhd, hdlr, Box("minf", Box("stbl", stsd))}))};
  children.insert(children.end(), more.begin(), more.end());
  return Box("trak", Boxes(children));
}

class Mp4StreamsTest : public Mp4ReaderTest {};

TEST_F(Mp4StreamsTest, TheDisplayMatrixTurnsThePictureByQuarterTurnsOnly) {
  constexpr int32_t one = 0x10000;
  const struct {
    int32_t a, b, c, d;
    int16_t rotation;
  } cases[] = {{one, 0, 0, one, 0}, {0, one, -one, 0, 90}, {-one, 0, 0, -one, 180}, {0, -one, one, 0, 270},
               {-one, 0, 0, one, 0} /* a mirror */, {0, one, one, 0, 0} /* a mirrored turn */, {2 * one, 0, 0, 2 * one, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c) + " " + std::to_string(c.d));
    const Blob trak = TrakWith(TkhdTurned(1, 1, c.a, c.b, c.c, c.d), Mdhd(25, 25), Hdlr("vide"), Stsd(VideoEntry("avc1", 64, 48)));
    ASSERT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Moov({Mvhd(1000, 1000), trak})})), ReadFailure::kNone);
    ASSERT_EQ(last.streams.streams.size(), 1u);
    EXPECT_EQ(last.streams.streams[0].rotation, c.rotation);
  }
}

// Languages packed and as QuickTime's codes; a name in udta over the handler's (a Pascal string in
// QuickTime); a disabled track is not the default; the chapter track a tref names is data; HEVC's
// configuration and colr's colour; the movie's items and Nero chapters.
TEST_F(Mp4StreamsTest, ListsTracksTagsAndChapters) {
  const Blob hvcC = Box("hvcC", Blob{0x01, 0x02, 0x20, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0xF0, 0x00,
                                     0xFC, 0xFD, 0xFA, 0xFA, 0x00, 0x00, 0x0F, 0x00});
  const Blob colr = Box("colr", Bytes().text("nclx").u16be(9).u16be(16).u16be(9).u8(0));
  const Blob video = TrakWith(TkhdTurned(1, 3, 0x10000, 0, 0, 0x10000), MdhdLanguage(0x55C4), Hdlr("vide"),
                              Stsd(VideoEntry("hvc1", 64, 48, Boxes({hvcC, colr}))), {Box("tref", Box("chap", Bytes().u32be(3)))});
  const Blob pascalHandler = Box("hdlr", Bytes().zeros(8).text("soun").zeros(12).u8(7).text("Kanal 2"));
  const Blob audio = TrakWith(TkhdTurned(2, 0, 0x10000, 0, 0, 0x10000), MdhdLanguage(2), pascalHandler,
                              Stsd(AudioEntry("sowt", 2, 44100)), {Box("udta", Box("name", Bytes().text("Director")))});
  const Blob chapterTrack = TrakWith(TkhdTurned(3, 0, 0x10000, 0, 0, 0x10000), MdhdLanguage(0x15C7), Hdlr("text"),
                                     Stsd(Box("text", Bytes().zeros(8))));
  const Blob subtitles = TrakWith(TkhdTurned(4, 1, 0x10000, 0, 0, 0x10000), MdhdLanguage(0x7FFF), Hdlr("sbtl"),
                                  Stsd(Box("tx3g", Bytes().zeros(8))));
  auto item = [](const std::string& type, const Blob& data) { return Box(type, Box("data", data)); };
  const Blob ilst = Box("ilst", Boxes({item("\xA9nam", Bytes().u32be(1).zeros(4).text("Song")),
                                       item("trkn", Bytes().u32be(0).zeros(4).zeros(2).u16be(3).u16be(12).zeros(2)),
                                       item("covr", Bytes().u32be(13).zeros(4).zeros(16))}));
  const Blob meta = Box("meta", Bytes().zeros(4).append(Boxes({Hdlr("mdir"), ilst})));
  const Blob chpl = Box("chpl", Bytes().u32be(0x01000000).zeros(4).u8(2).u32be(0).u32be(0).u8(5).text("Intro")
                                    .u32be(0).u32be(90'000'000).u8(4).text("Rest"));
  const Blob quickTimeText = Box("\xA9" "ART", Bytes().u16be(6).u16be(0).text("Singer"));
  ASSERT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Moov({Mvhd(1000, 20000), video, audio, chapterTrack, subtitles,
                                                   Box("udta", Boxes({meta, chpl, quickTimeText}))})})),
            ReadFailure::kNone);
  const StreamList& list = last.streams;
  ASSERT_EQ(list.streams.size(), 4u);
  const MediaStream& v = list.streams[0];
  EXPECT_EQ(v.codec, "hevc");
  EXPECT_EQ(v.codecTag, "hvc1");
  EXPECT_EQ(v.language, "und");
  EXPECT_TRUE(v.isDefault);
  EXPECT_EQ(v.profile, "Main 10");
  EXPECT_EQ(v.level, "4");
  EXPECT_EQ(v.bitDepth, 10);
  EXPECT_EQ(v.colourPrimaries, "bt2020");
  EXPECT_EQ(v.transfer, "smpte2084");
  EXPECT_EQ(v.matrix, "bt2020nc");
  const MediaStream& a = list.streams[1];
  EXPECT_EQ(a.codec, "pcm_s16le");
  EXPECT_EQ(a.language, "ger");
  EXPECT_EQ(a.title, "Director");
  EXPECT_FALSE(a.isDefault);
  EXPECT_EQ(a.bitRate, 44100u * 2 * 16);
  EXPECT_EQ(list.streams[2].kind, MediaKind::Data);
  EXPECT_EQ(list.streams[2].language, "eng");
  EXPECT_EQ(list.streams[3].kind, MediaKind::Subtitle);
  EXPECT_EQ(list.streams[3].codec, "mov_text");
  EXPECT_EQ(list.streams[3].language, "");

  EXPECT_EQ(list.Tag("title"), "Song");
  EXPECT_EQ(list.Tag("track"), "3/12");
  EXPECT_EQ(list.Tag("artist"), "Singer");
  EXPECT_TRUE(list.coverArt);
  ASSERT_EQ(list.chapters.size(), 2u);
  EXPECT_EQ(list.chapters[0].title, "Intro");
  EXPECT_EQ(list.chapters[0].endMilli, 9000u);
  EXPECT_EQ(list.chapters[1].startMilli, 9000u);
  EXPECT_EQ(list.chapters[1].endMilli, 20000u);  // the movie's end
}

// Sample tables that claim 2^64 bytes in one unit of a fine time scale (as a fuzzer found): the rates
// are held to 32 bits, with no conversion out of range on the way.
TEST_F(Mp4StreamsTest, RatesOfHugeSampleTablesAreHeldTo32Bits) {
  const Blob stsz = Box("stsz", Bytes().zeros(4).u32be(0xFFFFFFFF).u32be(0xFFFFFFFF));
  const Blob video = TrakWith(TkhdTurned(1, 1, 0x10000, 0, 0, 0x10000), Mdhd(0xFFFFFFFF, 1), Hdlr("vide"),
                              Boxes({Stsd(VideoEntry("avc1", 64, 48)), stsz}));
  const Blob audio = TrakWith(TkhdTurned(2, 1, 0x10000, 0, 0, 0x10000), Mdhd(0xFFFFFFFF, 1), Hdlr("soun"),
                              Boxes({Stsd(AudioEntry("mp4a", 2, 48000)), stsz}));
  ASSERT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Moov({Mvhd(1000, 1000), video, audio})})), ReadFailure::kNone);
  EXPECT_EQ(info.videoByteRate, 0xFFFFFFFFu);
  EXPECT_EQ(info.audio[0].byteRate, 0xFFFFFFFFu);
  ASSERT_EQ(last.streams.streams.size(), 2u);
  EXPECT_EQ(last.streams.streams[0].bitRate, 0xFFFFFFFFu);
  EXPECT_EQ(last.streams.streams[1].bitRate, 0xFFFFFFFFu);
}

TEST_F(Mp4StreamsTest, AHandlerNameWithoutItsPascalLengthIsTakenToItsEnd) {
  const Blob hdlr = Box("hdlr", Bytes().zeros(8).text("soun").zeros(12).text("Core Media Audio"));
  const Blob trak = TrakWith(TkhdTurned(1, 1, 0x10000, 0, 0, 0x10000), Mdhd(1000, 1000), hdlr, Stsd(AudioEntry("mp4a", 2, 48000)));
  // A chapter list that claims more chapters than it holds, and titles past its end.
  const Blob chpl = Box("chpl", Bytes().u32be(0).u8(200).u32be(0).u32be(0).u8(250).text("cut"));
  ASSERT_EQ(RunOn(GetMp4Info, Boxes({Ftyp(), Moov({Mvhd(1000, 1000), trak, Box("udta", chpl)})})), ReadFailure::kNone);
  ASSERT_EQ(last.streams.streams.size(), 1u);
  EXPECT_EQ(last.streams.streams[0].title, "Core Media Audio");
  EXPECT_TRUE(last.streams.chapters.empty());
}

}  // namespace
}  // namespace mv
