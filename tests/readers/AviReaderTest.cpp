#include "readers/AviReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ReadContainerFile.h"
#include "settings/MessageText.h"
#include "text/TextField.h"
#include "readers/AviBuilder.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using namespace test::avi;
using test::Bytes;

class AviReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    test::SetLangText(TextId::kHeadersIncomplete, "generic reason");
    test::SetLangText(TextId::kCannotOpenFile, "cannot open");
    test::SetLangText(TextId::kCannotReadHeader, "cannot read");
    test::SetLangText(TextId::kAviShorterThanHeader, "%s looks truncated");
    test::SetLangText(TextId::kNotAviForm, "not an AVI");
    test::SetLangText(TextId::kNoAviStreamHeader, "no streams");
  }
  void TearDown() override { test::ResetGlobalState(); }

  ReadFailure Read(const Blob& bytes, const std::string& name = "clip.avi") {
    info = MovieInfo{};
    last = ReadContainerFile(GetAviInfo, test::Wide(dir.Write(name, bytes)), info);
    return last.result.failure;
  }
  std::vector<std::string> Notes() const {
    std::vector<std::string> texts;
    for (const ReaderMessage& note : last.result.notes) texts.push_back(MessageText(note));
    return texts;
  }

  MovieInfo info{};
  ReaderRun last;
  test::TempDir dir;
};

// A header list with an avih and the given stream lists.
Blob Headers(std::initializer_list<Blob> streams) {
  return List("hdrl", {Chunk("avih", Blob(56, 0)), Cat(streams)});
}

TEST_F(AviReaderTest, ReadsVideoAndAudioStreamsAndTheOffsetOfTheMediaData) {
  const Blob headers = List("hdrl", {
      Chunk("avih", Blob(56, 0)),
      List("strl", {StreamHeader({.handler = "DIVX", .scale = 1001, .rate = 30000, .length = 300}),
                    BitmapFormat(640, 480, "XVID"), Chunk("strn", "video")}),  // odd name: padded
      List("strl", {StreamHeader({.type = "auds", .scale = 2000, .rate = 48000, .length = 3000000}),
                    WaveFormat(0x2000, 6, 48000, 56000)}),
  });
  const Blob file = Riff({headers, Chunk("JUNK", Blob(7, 0)),
                          List("movi", {Data("00dc", 100), Data("01wb", 3), Data("01wb", 4608), Data("01wb", 4608)}),
                          Chunk("idx1", Blob(32, 0))});
  ASSERT_EQ(Read(file), ReadFailure::kNone);

  EXPECT_EQ(info.calcSize, file.size());
  EXPECT_EQ(info.headerSize, 12 + headers.size() + 8 + 8);  // where "LIST....movi" starts
  EXPECT_STREQ(info.videoFourCC, "XVID");
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.frameCount, 300u);
  EXPECT_EQ(info.frameRateMilli, 29970u);  // 30000 / 1001, truncated
  EXPECT_EQ(info.audioCount, 1u);
  const AudioStreamInfo& a = info.audio[0];
  EXPECT_EQ(a.formatTag, 0x2000);
  EXPECT_EQ(a.channels, 6);
  EXPECT_EQ(a.sampleRate, 48000u);
  EXPECT_EQ(a.byteRate, 56000u);
  EXPECT_EQ(a.sampleCount, 3000000u);
  // 3,000,000 x 2000 is counted in 64 bits before the division (not wrapped to 1,705,032,704).
  EXPECT_EQ(a.duration, 125000u);
  EXPECT_EQ(info.duration, 125000u);  // the longest stream
  EXPECT_STREQ(a.bitrateMode, "CBR");
  EXPECT_STREQ(info.infoText, "");
  EXPECT_TRUE(Notes().empty());
}

TEST_F(AviReaderTest, VideoFormatDecidesFourCCAndPictureSize) {
  const struct {
    const char* name;
    std::string handler;
    bool hasFormat;
    int32_t biWidth, biHeight;
    uint32_t compression;
    const char* fourcc;
    int32_t width, height;
  } cases[] = {
      {"FourCC compression replaces the handler", "DIVX", true, 320, 240, 0x44495658 /* XVID */, "XVID", 320, 240},
      {"uncompressed keeps the handler", "DIVX", true, 320, 240, 0, "DIVX", 320, 240},
      {"bitfields keep the handler", "DIVX", true, 320, 240, 3, "DIVX", 320, 240},
      {"raw pictures without a handler are DIB", std::string(4, '\0'), true, 320, 240, 0, "DIB ", 320, 240},
      {"raw bitfield pictures are DIB", std::string(4, '\0'), true, 320, 240, 3, "DIB ", 320, 240},
      {"run-length pictures keep no name", std::string(4, '\0'), true, 320, 240, 1, "", 320, 240},
      {"top-down picture", "DIVX", true, 320, -240, 0, "DIVX", 320, 240},
      {"width beyond 16 bits", "DIVX", true, 40000, 240, 0, "DIVX", 40000 - 65536, 240},
      {"no format keeps the header's frame", "DIVX", false, 0, 0, 0, "DIVX", 176, 144},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    const Blob strh = StreamHeader({.handler = c.handler, .frameRight = 176, .frameBottom = 144});
    const Blob strl = c.hasFormat ? List("strl", {strh, BitmapFormat(c.biWidth, c.biHeight, c.compression)})
                                  : List("strl", {strh});
    ASSERT_EQ(Read(Riff({Headers({strl}), List("movi", {Data("00dc", 10)})})), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, c.fourcc);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
  }
}

TEST_F(AviReaderTest, BitrateModeComparesTheSecondAndThirdChunkOfTheStreamsOwnNumber) {
  // Video is stream 0, audio stream 1 (its audio number is 0): only "01wb" chunks count for it.
  const struct {
    std::vector<uint32_t> sizes;
    const char* mode;
  } cases[] = {
      {{4608, 4608, 4608}, "CBR"},
      {{4608, 4608, 4610}, "VBR"},
      {{417, 4608, 4608}, "CBR"},   // the first chunk is left out
      {{100, 4607, 4608}, "CBR"},   // sizes are rounded up to even
      {{4608, 4608}, "VBR"},        // third never seen: 4608 against 0
      {{4608}, "CBR"},              // neither seen: 0 against 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode + std::string(" with ") + std::to_string(c.sizes.size()) + " chunks");
    info = MovieInfo{};
    Blob movi = Data("00wb", 4610);  // stream 0 is video: never mistaken for the audio stream's
    for (uint32_t size : c.sizes) movi = Cat({movi, Data("00dc", 50), Data("01wb", size)});
    ASSERT_EQ(Read(Riff({Headers({VideoStream(), AudioStream()}), Chunk("LIST", Cat({Bytes().text("movi"), movi}))})), ReadFailure::kNone);
    EXPECT_STREQ(info.audio[0].bitrateMode, c.mode);
  }
}

// The walk stops as soon as it has what it needs: an INFO text placed after the stopping point is
// only collected when the walk went on.
TEST_F(AviReaderTest, WalkStopsAtTheFirstVideoChunkOrTheLastAudioStreamsThirdChunk) {
  const Blob v = VideoStream(), a = AudioStream();
  const struct {
    const char* name;
    Blob streams;
    std::vector<std::string> chunks;
    bool readsOn;
  } cases[] = {
      {"video only: first video chunk", Cat({v}), {"00dc"}, false},
      {"video + audio: third audio chunk", Cat({v, a}), {"00dc", "01wb", "00dc", "01wb", "01wb"}, false},
      {"video + audio: two audio chunks", Cat({v, a}), {"00dc", "01wb", "00dc", "01wb", "00db"}, true},
      {"two audio streams: not the first one's", Cat({v, a, a}), {"01wb", "01wb", "01wb", "02wb"}, true},
      {"two audio streams: the last one's", Cat({v, a, a}), {"02wb", "01wb", "02wb", "02wb"}, false},
      {"audio only: to the end", Cat({a}), {"00wb", "00wb", "00wb", "00wb", "00wb"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    Blob movi = Bytes().text("movi");
    for (const auto& id : c.chunks) movi = Cat({movi, Data(id, 64)});
    const Blob file = Riff({List("hdrl", {Chunk("avih", Blob(56, 0)), c.streams}), Chunk("LIST", movi),
                            Chunk("ISFT", "late")});
    ASSERT_EQ(Read(file), ReadFailure::kNone);
    EXPECT_STREQ(info.infoText, c.readsOn ? "late" : "");
  }
}

TEST_F(AviReaderTest, EveryAudioStreamIsCountedAndTheFirstThreeFillTheSlots) {
  const Blob file = Riff({Headers({VideoStream(), AudioStream(0x55), AudioStream(0x2000), AudioStream(0x161),
                                   AudioStream(0x1)}),
                          Chunk("ISFT", "late")});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 4u);
  EXPECT_EQ(info.audio[0].formatTag, 0x55);
  EXPECT_EQ(info.audio[1].formatTag, 0x2000);
  EXPECT_EQ(info.audio[2].formatTag, 0x161);
  EXPECT_STREQ(info.infoText, "late");
}

// The longest stream's own length, rounded: 89 frames of 30000/1001 are 2.97 s, which a frame count
// over a truncated rate (89 / 29.970) would make 2.
TEST_F(AviReaderTest, PlayTimeIsTheLongestStreamsOwn) {
  const Blob file = Riff({Headers({
      List("strl", {StreamHeader({.scale = 1001, .rate = 30000, .length = 89}), BitmapFormat(64, 48, "XVID")}),
      List("strl", {StreamHeader({.type = "auds", .scale = 1152, .rate = 44100, .length = 150}),
                    WaveFormat(0x55, 2, 44100, 16000)}),
  })});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 4u);  // the audio: 150 x 1152 / 44100 = 3.92 s
  EXPECT_EQ(Read(Riff({Headers({List("strl", {StreamHeader({.scale = 1001, .rate = 30000, .length = 89})})})})), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 3u);
}

TEST_F(AviReaderTest, RepeatedAudioFormatsAreCountedButNeverWritePastTheThirdSlot) {
  const Blob strl = List("strl", {StreamHeader({.type = "auds"}), WaveFormat(0x55, 2, 44100, 1),
                                  WaveFormat(0x50, 2, 44100, 2), WaveFormat(0x2000, 2, 44100, 3),
                                  WaveFormat(0x161, 2, 44100, 4)});
  ASSERT_EQ(Read(Riff({Headers({strl})})), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 4u);
  // The header keeps the last audio number given (3), which has no slot: nothing is filled from it.
  for (const AudioStreamInfo& a : info.audio) EXPECT_EQ(a.sampleCount, 0u);
}

TEST_F(AviReaderTest, InfoTextsAreJoinedWhileTheyFit) {
  const std::string long80(80, 'x');
  const Blob info_list = List("INFO", {
      Chunk("ISFT", std::string("soft\0", 5)),  // odd size, NUL inside: the text ends at the NUL
      Chunk("INAM", "title"),                   // not one of the collected texts
      Chunk("IART", "Gr\xFC\xDF" "e!"),           // Windows-1252: read as "Grüße!", 8 bytes in UTF-8
      Chunk("ICMT", "comment"),
      Chunk("ISBJ", long80),                    // 16 + 80 + 2 = 98 < 100: fits
      Chunk("ICRD", "2024"),                    // 98 + 4 + 2 = 104: left out
      Chunk("ISRC", "s"),                       // odd size (1 + pad): 98 + 2 + 2 = 102: left out
  });
  ASSERT_EQ(Read(Riff({Headers({VideoStream()}), info_list})), ReadFailure::kNone);
  // Listed with ", " between the texts, none after the last.
  EXPECT_EQ(GetText(info.infoText), "soft, Gr\u00FC\u00DFe!, " + long80);
  // Every text is a tag of the stream list, those the line leaves out too.
  const StreamList& list = last.streams;
  EXPECT_EQ(list.Tag("encoder"), "soft");
  EXPECT_EQ(list.Tag("title"), "title");
  EXPECT_EQ(list.Tag("artist"), "Gr\u00FC\u00DFe!");
  EXPECT_EQ(list.Tag("comment"), "comment");
  EXPECT_EQ(list.Tag("subject"), long80);
  EXPECT_EQ(list.Tag("date"), "2024");
  EXPECT_EQ(list.Tag("isrc"), "s");

  // Blanks that pad a text are left out, and a text of blanks adds nothing.
  ASSERT_EQ(Read(Riff({Headers({VideoStream()}), List("INFO", {Chunk("ISFT", "  tool   "), Chunk("IART", "    "),
                                                               Chunk("ICRD", "2024\0\0")})})),
            ReadFailure::kNone);
  EXPECT_STREQ(info.infoText, "tool, 2024");
}

TEST_F(AviReaderTest, EveryStreamHeaderIsListedWithItsName) {
  // Video, two audio streams, a text stream; names in strn chunks, one of them longer than a list's
  // text holds, one that belongs to no stream (before the first header).
  const std::string longName(3000, 'n');
  const Blob file = Riff({List("hdrl", {Chunk("avih", Blob(56, 0)), Chunk("strn", "orphan"),
                                        List("strl", {StreamHeader({.handler = "XVID"}), BitmapFormat(320, 240, "XVID"), Chunk("strn", "Picture")}),
                                        List("strl", {StreamHeader({.type = "auds", .rate = 44100}), WaveFormat(0x55, 2, 44100, 16000),
                                                      Chunk("strn", std::string("Main\0", 5))}),
                                        List("strl", {StreamHeader({.type = "auds", .rate = 8000}), WaveFormat(1, 1, 8000, 16000),
                                                      Chunk("strn", longName)}),
                                        List("strl", {StreamHeader({.type = "txts", .handler = "\0\0\0\0"}), Chunk("strn", "Lyrics")})})});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  const auto& streams = last.streams.streams;
  ASSERT_EQ(streams.size(), 4u);
  EXPECT_EQ(streams[0].kind, MediaKind::Video);
  EXPECT_EQ(streams[0].codec, "mpeg4");
  EXPECT_EQ(streams[0].title, "Picture");
  EXPECT_EQ(streams[1].codec, "mp3");
  EXPECT_EQ(streams[1].title, "Main");
  EXPECT_EQ(streams[2].codec, "pcm_s16le");
  EXPECT_EQ(streams[2].title, std::string(StreamList::kMaxTextBytes, 'n'));
  EXPECT_EQ(streams[3].kind, MediaKind::Subtitle);
  EXPECT_EQ(streams[3].title, "Lyrics");
  EXPECT_EQ(info.audioCount, 2);
}

TEST_F(AviReaderTest, FormatsThatDoNotFillTheirStructureAreReadWithoutLosingThePlace) {
  // A 20-byte bitmap header and a 16-byte PCM wave format: the reader reads the full structure and
  // moves back, so the chunks after them are still found.
  const Blob file = Riff({Headers({
      List("strl", {StreamHeader({.handler = "DIVX"}), BitmapFormat(352, 288, "XVID", 20)}),
      List("strl", {StreamHeader({.type = "auds", .rate = 22050}), WaveFormat(1, 1, 22050, 44100, 16)}),
      List("strl", {StreamHeader({.type = "auds", .rate = 8000}), WaveFormat(0x55, 2, 8000, 2000, 16)}),
  })});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "XVID");
  EXPECT_EQ(info.width, 352);
  EXPECT_EQ(info.audioCount, 2u);
  EXPECT_EQ(info.audio[0].formatTag, 1);
  EXPECT_EQ(info.audio[0].byteRate, 44100u);
  EXPECT_EQ(info.audio[1].formatTag, 0x55);
  EXPECT_EQ(info.audio[1].sampleRate, 8000u);
}

TEST_F(AviReaderTest, StreamFormatBeforeAnyStreamHeaderIsIgnored) {
  const Blob file = Riff({List("hdrl", {WaveFormat(0x55, 2, 44100, 1), BitmapFormat(99, 99, "XVID"),
                                        List("strl", {StreamHeader({.frameRight = 176, .frameBottom = 144})})})});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 0u);
  EXPECT_STREQ(info.videoFourCC, "DIVX");
  EXPECT_EQ(info.width, 176);
  EXPECT_EQ(info.height, 144);
}

TEST_F(AviReaderTest, RatesWithoutAScaleOrRateGiveZero) {
  const Blob file = Riff({Headers({
      List("strl", {StreamHeader({.scale = 0, .rate = 25, .length = 9})}),
      List("strl", {StreamHeader({.type = "auds", .scale = 1, .rate = 0, .length = 9}), WaveFormat(1, 1, 8000, 8000)}),
      List("strl", {StreamHeader({.type = "vids", .handler = "MJPG", .scale = 1, .rate = 0xFFFFFFFF})}),
  })});
  ASSERT_EQ(Read(file), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].duration, 0u);
  // The later video stream wins; its rate x 1000 keeps its low 32 bits.
  EXPECT_STREQ(info.videoFourCC, "MJPG");
  EXPECT_EQ(info.frameRateMilli, uint32_t(uint64_t(0xFFFFFFFF) * 1000));
}

TEST_F(AviReaderTest, FailuresGiveTheirCodeAndReason) {
  const Blob noStreams = Riff({List("hdrl", {Chunk("avih", Blob(56, 0))}), List("movi", {Data("00dc", 8)})});
  const Blob textFirst = Riff({Headers({List("strl", {StreamHeader({.type = "txts"})}), VideoStream()})});
  const struct {
    const char* name;
    Blob bytes;
    ReadFailure failure;
    const char* reason;
  } cases[] = {
      {"empty", {}, ReadFailure::kUnreadable, "cannot read"},
      {"a RIFF WAVE", Riff({Chunk("fmt ", Blob(16, 0))}, "WAVE"), ReadFailure::kNotThisFormat, "not an AVI"},
      {"cut inside the RIFF header", Blob(Bytes().text("RIFF").u32(4)), ReadFailure::kNotThisFormat, "not an AVI"},
      {"no stream header", noStreams, ReadFailure::kHeadersIncomplete, "no streams"},
      {"text stream first", textFirst, ReadFailure::kUnsupported, "generic reason"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), c.failure);
    EXPECT_EQ(MessageText(last.result.reason), c.reason);
  }
}

TEST_F(AviReaderTest, TextStreamFirstStillRecordsWhatWasRead) {
  const Blob file = Riff({Headers({List("strl", {StreamHeader({.type = "txts"})}), VideoStream()}),
                          List("INFO", {Chunk("ISFT", "tool")})});
  EXPECT_EQ(Read(file), ReadFailure::kUnsupported);
  EXPECT_STREQ(info.infoText, "tool");
  EXPECT_STREQ(info.videoFourCC, "");  // the streams are not looked at
}

// Whether the user sees the warning (silent mode) is the analysis' choice, not the reader's.
TEST_F(AviReaderTest, TruncatedFileWarnsUnlessADumpAndIsStillRead) {
  Blob whole = Riff({Headers({VideoStream()}), List("movi", {Data("00dc", 2000)})});
  const Blob cut(whole.begin(), whole.end() - 1000);
  const struct {
    const char* name;
    bool warns;
  } cases[] = {
      {"clip.avi", true},
      {"clip.avi.hdr", false},
      {"clip.head.avi", true},  // only the own extension names a dump
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(cut, c.name), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, "XVID");
    EXPECT_EQ(info.calcSize, whole.size());
    ASSERT_EQ(Notes().size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(Notes()[0], (dir.path() / c.name).string() + " looks truncated");
      EXPECT_EQ(last.result.notes[0].icon, ReaderMessage::Icon::Warning);
    }
  }
  ASSERT_EQ(Read(whole), ReadFailure::kNone);
  EXPECT_TRUE(Notes().empty());
}

// Sizes that lie, files cut anywhere: the walk ends at the end of the file, without reading past a
// buffer or allocating what a size field claims.
TEST_F(AviReaderTest, LyingSizesAndCutFilesEndTheWalk) {
  // The video stream comes last, so a stray format chunk at the end belongs to it.
  const Blob head = Riff({Headers({AudioStream(), VideoStream()})});
  const struct {
    const char* name;
    Blob tail;
  } cases[] = {
      {"huge JUNK", ChunkClaiming("JUNK", 0xFFFFFFF0, Blob(16, 1))},
      {"odd size that wraps to zero", ChunkClaiming("strh", 0xFFFFFFFF, Blob(8, 0))},
      {"huge INFO text", ChunkClaiming("ISFT", 0xFFFFFFFE, Bytes().text("text"))},
      {"huge stream header", ChunkClaiming("strh", 0x7FFFFFFE, Bytes().text("txts"))},
      {"huge stream format", ChunkClaiming("strf", 0xFFFFFFF0, Blob(10, 0))},
      {"partial chunk header", Bytes().text("00wb").u8(9)},
      {"list without its type", ChunkClaiming("LIST", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    ASSERT_EQ(Read(Cat({head, c.tail})), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, "XVID");
    EXPECT_EQ(info.audio[0].formatTag, 0x55);
    EXPECT_STREQ(info.infoText, "");
  }
  // Every cut of a complete file is read to its end without harm.
  const Blob whole = Riff({Headers({VideoStream(), AudioStream()}), List("INFO", {Chunk("ISFT", "tool")}),
                           List("movi", {Data("00dc", 30), Data("01wb", 30), Data("01wb", 30), Data("01wb", 30)})});
  for (size_t n = 1; n < whole.size(); ++n) {
    info = MovieInfo{};
    const ReadFailure result = Read(Blob(whole.begin(), whole.begin() + n));
    EXPECT_TRUE(result == ReadFailure::kNone || result == ReadFailure::kUnsupported ||
                result == ReadFailure::kNotThisFormat || result == ReadFailure::kHeadersIncomplete)
        << n << " bytes: " << ReadFailureName(result);
  }
}

struct ExpectedAudio {
  uint16_t tag;
  uint16_t channels;
  uint32_t sampleRate, byteRate, duration;
  const char* mode;
};

struct ExpectedAvi {
  const char* file;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameCount, frameRateMilli, headerSize;
  std::vector<ExpectedAudio> audio;
  const char* infoText;
  bool warns;  // truncation warning
};

void ExpectRead(const std::filesystem::path& path, const ExpectedAvi& e) {
  MovieInfo info{};
  const ReaderRun run = ReadContainerFile(GetAviInfo, test::Wide(path), info);
  ASSERT_EQ(run.result.failure, ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, e.fourcc);
  EXPECT_EQ(info.width, e.width);
  EXPECT_EQ(info.height, e.height);
  EXPECT_EQ(info.frameCount, e.frameCount);
  EXPECT_EQ(info.frameRateMilli, e.frameRateMilli);
  EXPECT_EQ(info.headerSize, e.headerSize);
  ASSERT_EQ(info.audioCount, e.audio.size());
  for (size_t i = 0; i < e.audio.size(); ++i) {
    SCOPED_TRACE("audio " + std::to_string(i));
    EXPECT_EQ(info.audio[i].formatTag, e.audio[i].tag);
    EXPECT_EQ(info.audio[i].channels, e.audio[i].channels);
    EXPECT_EQ(info.audio[i].sampleRate, e.audio[i].sampleRate);
    EXPECT_EQ(info.audio[i].byteRate, e.audio[i].byteRate);
    EXPECT_EQ(info.audio[i].duration, e.audio[i].duration);
    EXPECT_STREQ(info.audio[i].bitrateMode, e.audio[i].mode);
  }
  EXPECT_STREQ(info.infoText, e.infoText);
  EXPECT_EQ(run.result.notes.size(), e.warns ? 1u : 0u);
}

// Files made by ffmpeg's AVI muxer (tests/fixtures/PROVENANCE.md). Picture, rates, channels and codec
// tags are those ffprobe reports; MP3 chunks of 104 and 105 bytes (padding bit) read as VBR.
TEST_F(AviReaderTest, ReadsFilesMadeByFfmpeg) {
  const ExpectedAudio mp3 = {0x55, 1, 22050, 4000, 1, "VBR"};
  const ExpectedAvi cases[] = {
      {"avi/mpeg4-mp3.avi", "FMP4", 64, 48, 11, 10000, 9950, {mp3}, "", false},
      {"avi/mjpeg-pcm-ac3.avi", "MJPG", 48, 32, 5, 5000, 14166,
       {{0x1, 2, 8000, 16000, 1, "CBR"}, {0x2000, 1, 48000, 8000, 1, "CBR"}}, "", false},
      {"avi/audio-only-mp3.avi", "", 0, 0, 0, 0, 5622, {{0x55, 1, 16000, 3000, 1, "CBR"}}, "", false},
      {"avi/tags.avi", "FMP4", 64, 48, 11, 10000, 10044, {mp3}, "Morvelin, 2024, Lavf59.27.100", false},
      {"avi/truncated.avi", "FMP4", 64, 48, 11, 10000, 9950, {mp3}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectRead(test::FixturePath(c.file), c);
  }
}

// Files from other people's cameras and muxers, when the shared samples are at hand.
TEST_F(AviReaderTest, ReadsPublicSamples) {
  const ExpectedAvi cases[] = {
      // A camera's file cut short after its headers: warned about, still read. The handler is "mjpg",
      // the bitmap's compression code "MJPG".
      {"exiftool__RIFF.avi", "MJPG", 320, 240, 233, 15000, 378, {{0x1, 1, 11024, 11024, 15, "CBR"}},
       "CanonMVI01", true},
      {"androidx-media__sample-with-large-length.avi", "H264", 256, 144, 59, 30000, 10180,
       {{0x55, 2, 44100, 16000, 2, "CBR"}}, "Blender Foundation 2008, Janus Bager Kristensen 2013, Lavf60.16.100",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = test::PublicSample(c.file);
    if (path.empty()) GTEST_SKIP() << "shared public samples not present";
    ExpectRead(path, c);
  }
}

}  // namespace
}  // namespace mv
