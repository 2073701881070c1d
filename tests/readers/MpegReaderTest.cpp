// The MPEG reader on streams built byte by byte.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codecdb/CodecDatabase.h"
#include "core/ReadContainerFile.h"
#include "readers/MpegReader.h"
#include "settings/LangTexts.h"
#include "settings/MessageText.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

#include "MpegStreamBuilder.h"

namespace mv {
namespace {

using test::MpegAudioFrame;
using test::MpegStream;
using test::SequenceFields;

// Size of the head and end windows the reader scans, 192 KiB. A file no larger than this is a
// single window. In a file of n bytes, the end window starts at n − kWindow, which the duration
// tests rely on.
constexpr size_t kWindow = 196608;

class MpegReaderTest : public ::testing::Test {
 protected:
  // The codec database must load (status 0) before any read. The three message texts are set to
  // fixed strings so that notes can be compared word for word, as the DTS tests do.
  void SetUp() override {
    test::ResetGlobalState();
    ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
    test::SetLangText(TextId::kCannotOpenFile, "cannot open");
    test::SetLangText(TextId::kNoDataRead, "no data");
    test::SetLangText(TextId::kMpegHasDts, "DTS message");
  }
  // Resetting again keeps settings a test changes, such as ChSilent below, from reaching the next
  // test.
  void TearDown() override { test::ResetGlobalState(); }

  // Each file gets a name of its own: truncating a file is slow on some file systems.
  std::filesystem::path Write(const std::vector<uint8_t>& bytes) {
    // The counter gives clip0.mpg, clip1.mpg and so on, so no read reuses an earlier file.
    return dir.Write("clip" + std::to_string(files++) + ".mpg", bytes);
  }
  // Runs the reader on the stream's bytes, expects no failure and turns the run's notes into text.
  // It fills and returns the fixture's own info, so a reference from an earlier call shows the
  // next read's values. The loops therefore reset info to MovieInfo{} before each case so no field
  // carries over.
  const MovieInfo& Read(const MpegStream& stream) {
    notes.clear();
    const ReaderRun run = ReadContainerFile(GetMpegInfo, test::Wide(Write(stream.data())), info);
    EXPECT_EQ(run.result.failure, ReadFailure::kNone);
    for (const ReaderMessage& note : run.result.notes) notes.push_back(MessageText(note));
    return info;
  }
  // The database's name for the tag, then the suffix the reader appends: the sub-stream or stream
  // id in lower-case hex, e.g. " [0x80]" or " [0xc1]".
  static std::string Named(uint16_t tag, const char* suffix) { return std::string(AudioCodecName(tag)) + suffix; }

  MovieInfo info{};
  test::TempDir dir;
  int files = 0;
  std::vector<std::string> notes;  // of the last read
};

TEST_F(MpegReaderTest, SequenceHeaderGivesThePicture) {
  const MovieInfo& m = Read(MpegStream().Pack(true).Sequence({720, 576, 3, 3, 15000}).Gop(0, 0, 0));
  EXPECT_STREQ(m.videoFourCC, "MPG2");
  EXPECT_EQ(m.width, 720);
  EXPECT_EQ(m.height, 576);
  // Aspect code 3 is the 16:9 display ratio of the MPEG video standard: 1.777… times 100 gives
  // 178.
  EXPECT_EQ(m.aspectRatio100, 178);
  // Frame rate code 3 is 25 frames a second.
  EXPECT_EQ(m.frameRateMilli, 25000u);
  // The 18-bit field counts units of 400 bit/s: 15000 × 400 = 6,000,000 bit/s, or 750,000 bytes a
  // second.
  EXPECT_EQ(m.videoByteRate, 15000u * 400 / 8);
  EXPECT_EQ(m.videoSupported, 1);
  EXPECT_EQ(m.headerSize, 4u);  // the byte after the pack start code
  EXPECT_EQ(m.audioCount, 0);
}

TEST_F(MpegReaderTest, FourCCComesFromThePackOrDefaultsToMpeg1) {
  struct Case {
    const char* name;
    MpegStream stream;
    const char* fourcc;
  };
  const SequenceFields sequence;
  // The MPEG-2 pack's first byte 0x44 begins with the marker bits 01; the MPEG-1 pack's 0x21
  // begins with 0010. Without a pack, a B5 extension start code makes MPG2 only when the next
  // byte's high nibble is 1 (0x14, the sequence extension). 0x24 has nibble 2 and leaves MPG1.
  const Case cases[] = {
      {"MPEG-2 pack", MpegStream().Pack(true).Sequence(sequence), "MPG2"},
      {"MPEG-1 pack", MpegStream().Pack(false).Sequence(sequence), "MPG1"},
      {"elementary stream without a sequence extension", MpegStream().Sequence(sequence).StartCode(0xB2), "MPG1"},
      {"elementary stream with a sequence extension", MpegStream().Sequence(sequence).StartCode(0xB5).Raw({0x14, 0x8A}),
       "MPG2"},
      {"other extensions do not make MPEG-2", MpegStream().Sequence(sequence).StartCode(0xB5).Raw({0x24, 0x8A}),
       "MPG1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    EXPECT_STREQ(Read(c.stream).videoFourCC, c.fourcc);
  }
}

TEST_F(MpegReaderTest, OnlyTheFirstSequenceHeaderCounts) {
  const MovieInfo& m = Read(MpegStream().Sequence({352, 288, 2, 3, 2500}).Sequence({720, 480, 3, 4, 9000}));
  // The second header's 720×480, code 4 and rate 9000 are ignored: code 3 gives 25000, and 2500 ×
  // 400 / 8 = 125,000 bytes a second.
  EXPECT_EQ(m.width, 352);
  EXPECT_EQ(m.frameRateMilli, 25000u);
  EXPECT_EQ(m.videoByteRate, 2500u * 400 / 8);
}

TEST_F(MpegReaderTest, VariableBitRateFieldGivesNoRate) {
  SequenceFields vbr;
  // All 18 bits set is the MPEG variable-bit-rate marker, which leaves the byte rate at 0.
  vbr.bitRateField = 0x3FFFF;
  vbr.aspectCode = 1;  // square samples: left to the derivation
  vbr.frameRateCode = 9;  // reserved
  const MovieInfo& m = Read(MpegStream().Sequence(vbr));
  EXPECT_EQ(m.videoByteRate, 0u);
  EXPECT_EQ(m.aspectRatio100, 0);
  EXPECT_EQ(m.frameRateMilli, 0u);
  // The default width still comes through: the header was read, and only the three coded fields
  // were left at zero.
  EXPECT_EQ(m.width, 352);
}

// Durations come from the time codes of groups of pictures, the last one in the file's last window
// minus the first one in its head.
TEST_F(MpegReaderTest, DurationDependsOnTheWindowsTheFileHas) {
  struct Case {
    const char* name;
    MpegStream stream;
    uint32_t duration;
  };
  const SequenceFields sequence;
  // At 300000 bytes the head [0, 196608) and the end window [103392, 300000) overlap, so the
  // 0:00:40 code at 150000 lies in both, and 40 − 2 = 38. At 600000 bytes the end window starts at
  // 403392 and holds the codes at 500000 and 550000. The later one gives 1:10:05 − 1:00:00 = 605
  // s.
  const Case cases[] = {
      {"one window: the same bytes are head and tail",
       MpegStream().Pack(true).Sequence(sequence).Gop(0, 0, 0).PadTo(150000).Gop(0, 0, 40).PadTo(kWindow), 40},
      {"overlapping windows: the second sighting sets it",
       MpegStream().Pack(true).Sequence(sequence).Gop(0, 0, 2).PadTo(150000).Gop(0, 0, 40).PadTo(300000), 38},
      {"large file: the last one of the end window decides",
       MpegStream().Pack(true).Sequence(sequence).Gop(1, 0, 0).PadTo(500000).Gop(1, 2, 3).PadTo(550000).Gop(1, 10, 5).PadTo(600000),
       10 * 60 + 5},
      {"a program end code in the first window (joined files) does not hide the last time code",
       MpegStream().Pack(true).Sequence(sequence).Gop(0, 0, 0).StartCode(0xB9).PadTo(500000).Gop(0, 1, 0)
           .PadTo(600000),
       60},
      {"the pictures after the last time code count (25 fps)",
       MpegStream().Sequence(sequence).Gop(0, 0, 0).Pictures(12).Gop(0, 0, 2).Pictures(13), 3},
      {"the time code's picture number counts too",
       MpegStream().Sequence(sequence).Gop(0, 0, 0, 20).Pictures(5).Gop(0, 0, 4, 12).Pictures(2), 4},
      {"time codes that run backwards give no duration",
       MpegStream().Pack(true).Sequence(sequence).Gop(0, 5, 0).PadTo(500000).Gop(0, 1, 0).PadTo(600000), 0},
  };
  // With picture numbers, 0:00:04 picture 12 plus 2 more pictures is 4 + 14/25 = 4.56 s. Less the
  // first code's 20 pictures (0.8 s), that is 3.76, reported as 4. Likewise 2 s plus 13 pictures
  // is 2.52 s, reported as 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    const MovieInfo& m = Read(c.stream);
    EXPECT_EQ(m.duration, c.duration);
    EXPECT_EQ(m.videoDuration, c.duration);
    // Slot 0 gets the duration even though these streams have no audio and audioCount stays 0.
    EXPECT_EQ(m.audio[0].duration, c.duration);
    EXPECT_EQ(m.width, 352);
  }
}

// A program stream's play time runs from its earliest presentation time stamp in the head to its
// latest in the tail, plus one frame.
TEST_F(MpegReaderTest, ProgramStreamPlayTimeFromTheTimeStampsAtBothEnds) {
  struct Case {
    const char* name;
    MpegStream stream;
    uint32_t duration;
  };
  const SequenceFields sequence;  // 25 fps
  // The time stamp field is 33 bits wide, so the 90 kHz count wraps at 2^33. The wrap case starts
  // 1 s before it and ends 9 s after, giving 10.
  const uint64_t kWrap = 1ull << 33;
  // At 90 kHz, 266400 ticks are 2.96 s, and a 25 fps frame adds 0.04 s, giving 3. The long file's
  // stamp at 300000 lies before its end window (403392), so 101 s − 1 s decides, giving 100. The
  // MPEG-1 case runs from 1 s to 7 s, giving 6.
  const Case cases[] = {
      {"a short file (2.96 s of stamps and a frame)",
       MpegStream().Pack(true).TimedPacket(0xE0, 45000).Sequence(sequence).TimedPacket(0xC0, 42000)
           .TimedPacket(0xE0, 45000 + 266400),
       3},
      {"a long file: the tail's stamps decide, not those in the middle",
       MpegStream().Pack(true).TimedPacket(0xE0, 90000).Sequence(sequence).PadTo(300000).TimedPacket(0xE0, 9000000)
           .PadTo(500000).TimedPacket(0xE0, 90000 * 101).TimedPacket(0xBD, 90000 * 100).PadTo(600000),
       100},
      {"the clock wraps between the two ends",
       MpegStream().Pack(true).TimedPacket(0xE0, kWrap - 90000).Sequence(sequence).PadTo(400000)
           .TimedPacket(0xE0, 90000 * 9).PadTo(500000),
       10},
      {"MPEG-1 packets with stuffing and buffer fields",
       MpegStream().Pack(false).Sequence(sequence)
           .Packet(0xE0, [] {
             // Two stuffing bytes, the two STD buffer bytes (first byte 01xxxxxx), then a '0010'
             // PTS: fields the reader must pass over in this order.
             std::vector<uint8_t> b = {0xFF, 0xFF, 0x40, 0x20};
             const auto t = MpegStream::TimeStamp(0x2, 90000);
             b.insert(b.end(), t.begin(), t.end());
             return b;
           }())
           .Packet(0xC0, [] {
             // Prefix 3 ('0011') announces that a DTS with its own prefix 1 follows, so two
             // five-byte stamps come before the payload.
             auto b = MpegStream::TimeStamp(0x3, 90000 * 7);  // PTS and DTS
             const auto dts = MpegStream::TimeStamp(0x1, 90000 * 7);
             b.insert(b.end(), dts.begin(), dts.end());
             return b;
           }()),
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    const MovieInfo& m = Read(c.stream);
    EXPECT_EQ(m.duration, c.duration);
    EXPECT_EQ(m.videoDuration, c.duration);
  }
}

TEST_F(MpegReaderTest, StartCodeAtTheStartOfTheEndWindowIsFound) {
  // The end window begins exactly at a group of pictures.
  const size_t size = 500000;
  // 500000 − 196608 = 303392, where the second group's start code sits. Its 0:00:31 less the first
  // group's 0:00:01 gives 30.
  const MovieInfo& m =
      Read(MpegStream().Sequence({}).Gop(0, 0, 1).PadTo(size - kWindow).Gop(0, 0, 31).PadTo(size));
  EXPECT_EQ(m.duration, 30u);
}

TEST_F(MpegReaderTest, Ac3SubStreamFields) {
  // fscod 1 is 44.1 kHz, frmsizecod 18 is 160 kbit/s, and acmod 7 is three front and two rear
  // channels, here without LFE.
  const MovieInfo& m = Read(MpegStream().Pack(true).Ac3(0x80, 1, 18, 7));
  ASSERT_EQ(m.audioCount, 1);
  const AudioStreamInfo& a = m.audio[0];
  EXPECT_EQ(a.formatTag, 0x2000);
  EXPECT_EQ(std::string(a.codecName), Named(0x2000, " [0x80]"));
  EXPECT_EQ(a.sampleRate, 44100u);
  // Multiplying kbit/s by 125 gives bytes a second: 160 × 125 = 20000.
  EXPECT_EQ(a.byteRate, 160u * 125);
  EXPECT_EQ(a.channels, 5);
  EXPECT_EQ(a.supported, 1);
}

TEST_F(MpegReaderTest, Ac3LfeChannelCountsWhateverMixLevelsComeBeforeIt) {
  struct Case {
    uint32_t acmod;
    bool lfe;
    uint16_t channels;
  } cases[] = {{7, true, 6}, {7, false, 5}, {2, true, 3}, {1, true, 2}, {6, true, 5}, {3, true, 4}, {0, false, 2}};
  // The builder puts 2 mix-level bits between acmod and the LFE bit for acmod 2, 3 and 6, 4 bits
  // for 7, and none for 0 and 1. Each case checks that the reader skips exactly those bits before
  // reading LFE.
  for (const Case& c : cases) {
    info = MovieInfo{};
    EXPECT_EQ(Read(MpegStream().Pack(true).Ac3(0x80, 0, 14, c.acmod, c.lfe)).audio[0].channels, c.channels)
        << c.acmod << " " << c.lfe;
  }
}

TEST_F(MpegReaderTest, DtsChannelsAndRateFromItsFrameHeader) {
  // 5.1 (AMODE 9 and LFF 1), 48 kHz, 768 kbit/s.
  auto frame = test::BitPacker()
                   .put(0x7FFE8001, 32).put(1, 1).put(31, 5).put(0, 1).put(15, 7).put(1005, 14)
                   .put(9, 6).put(13, 4).put(15, 5).put(0, 10).put(1, 2).put(0, 9)
                   .bytes();
  // Filler after the header, so the packet holds the whole frame header. The five-byte packet
  // below shows the case where it does not.
  frame.resize(frame.size() + 30, 0x55);
  std::vector<uint8_t> payload = {0x12, 0x34};  // bytes before the frame are passed over
  payload.insert(payload.end(), frame.begin(), frame.end());
  const MovieInfo& m = Read(MpegStream().Pack(true).PrivateStream1(0x88, payload));
  ASSERT_EQ(m.audioCount, 1);
  EXPECT_EQ(m.audio[0].channels, 6);
  EXPECT_EQ(m.audio[0].sampleRate, 48000u);
  // 768 kbit/s / 8 = 96000 bytes a second. AMODE 9 gives five channels and LFF adds the sixth.
  EXPECT_EQ(m.audio[0].byteRate, 96000u);
  EXPECT_EQ(m.audio[0].supported, 1);
  // A sync word too near the packet's end leaves the stream counted, its fields unknown.
  info = MovieInfo{};
  const MovieInfo& cut = Read(MpegStream().Pack(true).PrivateStream1(0x88, {0x7F, 0xFE, 0x80, 0x01, 0x00}));
  EXPECT_EQ(cut.audioCount, 1);
  EXPECT_EQ(cut.audio[0].sampleRate, 0u);
}

TEST_F(MpegReaderTest, MpegAudioFieldsInBothPacketForms) {
  struct Case {
    const char* name;
    bool mpeg2;
    std::vector<uint8_t> header;
  };
  // Every case carries frame {1, 2, 10, 1, 3}: MPEG-1 Layer II at index 10 (192 kbit/s), 48 kHz,
  // mode 3 (one channel). Only the PES header in front differs. The reader must step over
  // stuffing, the STD field, one or two stamps, or the 0x0F of no stamp to find the frame.
  const Case cases[] = {
      {"MPEG-2 PES header", true, test::kMpeg2AudioHeader},
      {"MPEG-1: STD buffer and time stamp", false, test::kMpeg1StdAndPts},
      {"MPEG-1: time stamp only", false, {0x21, 0x00, 0x01, 0x00, 0x01}},
      {"MPEG-1: stuffing, STD buffer, both time stamps", false,
       {0xFF, 0xFF, 0x40, 0x20, 0x31, 0x00, 0x01, 0x00, 0x01, 0x11, 0x00, 0x01, 0x00, 0x01}},
      {"MPEG-1: no time stamp", false, {0x0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    const MovieInfo& m = Read(MpegStream().Pack(c.mpeg2).MpegAudio(0xC1, c.header, {1, 2, 10, 1, 3}));
    ASSERT_EQ(m.audioCount, 1);
    const AudioStreamInfo& a = m.audio[0];
    EXPECT_EQ(a.formatTag, 0x0051);
    EXPECT_EQ(std::string(a.codecName), Named(0x0051, " [0xc1]"));
    EXPECT_EQ(a.byteRate, 192u * 125);
    EXPECT_EQ(a.sampleRate, 48000u);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.supported, 1);
  }
}

TEST_F(MpegReaderTest, LowerSamplingFrequencyLayerThree) {
  // id 0 selects the lower sampling frequencies, where code 0 is 22.05 kHz. Layer bits 1 are Layer
  // III, and mode 0 is stereo.
  const MovieInfo& m = Read(MpegStream().Pack(true).MpegAudio(0xC0, test::kMpeg2AudioHeader, {0, 1, 8, 0, 0}));
  ASSERT_EQ(m.audioCount, 1);
  EXPECT_EQ(m.audio[0].formatTag, 0x0053);
  EXPECT_EQ(m.audio[0].sampleRate, 22050u);
  EXPECT_EQ(m.audio[0].byteRate, 64u * 125);  // the shared Layer II/III table: index 8 is 64 kbit/s
  EXPECT_EQ(m.audio[0].channels, 2);
}

TEST_F(MpegReaderTest, ForbiddenBitRateIndexLeavesTheStreamUncounted) {
  // Bit-rate index 15 is forbidden in MPEG audio.
  const MovieInfo& m = Read(MpegStream().Pack(true).MpegAudio(0xC0, test::kMpeg2AudioHeader, {1, 1, 15, 0, 0}));
  EXPECT_EQ(m.audioCount, 0);
  EXPECT_EQ(m.audio[0].formatTag, 0x0053);  // the slot keeps its tag and name
  EXPECT_EQ(m.audio[0].supported, 0);
}

TEST_F(MpegReaderTest, AudioCountingOrders) {
  const MpegAudioFrame mp2;
  struct Case {
    const char* name;
    MpegStream stream;
    uint16_t count;
    std::vector<uint16_t> slotTags;
  };
  // Only three slots exist. Repeating sub-stream 0x80 adds no count, so 0x80–0x83 give 4. An AC-3
  // stream past the slots is still counted, but an MPEG audio stream past them is neither placed
  // nor counted, so the order decides between 4 and 3.
  const Case cases[] = {
      {"four AC-3 sub-streams", MpegStream().Pack(true).Ac3(0x80, 0, 8, 2).Ac3(0x81, 0, 8, 2).Ac3(0x82, 0, 8, 2)
           .Ac3(0x83, 0, 8, 2).Ac3(0x80, 0, 8, 2),
       4, {0x2000, 0x2000, 0x2000}},
      {"three MPEG audio streams, then AC-3: counted without a slot",
       MpegStream().Pack(true).MpegAudio(0xC0, test::kMpeg2AudioHeader, mp2)
           .MpegAudio(0xC1, test::kMpeg2AudioHeader, mp2).MpegAudio(0xC2, test::kMpeg2AudioHeader, mp2)
           .Ac3(0x80, 0, 8, 2),
       4, {0x0051, 0x0051, 0x0051}},
      {"AC-3, then three MPEG audio streams: the third is neither placed nor counted",
       MpegStream().Pack(true).Ac3(0x80, 0, 8, 2).MpegAudio(0xC0, test::kMpeg2AudioHeader, mp2)
           .MpegAudio(0xC1, test::kMpeg2AudioHeader, mp2).MpegAudio(0xC2, test::kMpeg2AudioHeader, mp2),
       3, {0x2000, 0x0051, 0x0051}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info = MovieInfo{};
    const MovieInfo& m = Read(c.stream);
    EXPECT_EQ(m.audioCount, c.count);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.audio[i].formatTag, c.slotTags[i]) << "slot " << i;
  }
  // info still holds the last case, where slot 0 is AC-3, so slot 2 is the second MPEG stream,
  // 0xC1.
  EXPECT_EQ(std::string(info.audio[2].codecName), Named(0x0051, " [0xc1]"));
}

TEST_F(MpegReaderTest, DtsIsCountedOnceAndAnnouncedOnce) {
  const std::vector<uint8_t> payload(40, 0x55);
  // The filler payloads hold no DTS sync word, yet 0x88 is counted with the DTS tag. The second id
  // adds neither a count nor a note.
  const MovieInfo& m = Read(MpegStream().Pack(true).PrivateStream1(0x88, payload).PrivateStream1(0x89, payload));
  EXPECT_EQ(m.audioCount, 1);
  EXPECT_EQ(m.audio[0].formatTag, 0x0008);
  EXPECT_EQ(m.audio[0].codecName[0], '\0');  // named later, by the derivation
  EXPECT_EQ(notes, std::vector<std::string>{"DTS message"});
}

// The LPCM header after the three bytes every DVD audio packet has: frame number, then quantisation
// (2 bits), rate (2 bits), a reserved bit and the channels less one (3 bits), then dynamic range.
std::vector<uint8_t> LpcmPayload(uint8_t quantisationRateChannels) {
  // Bytes 0 to 2 as described above, then 0x55 filler up to 40 bytes.
  std::vector<uint8_t> payload = {0, quantisationRateChannels, 0x80};
  payload.resize(40, 0x55);
  return payload;
}

TEST_F(MpegReaderTest, LpcmIsCountedAndDescribedPerSubStream) {
  const MovieInfo& m = Read(MpegStream().Pack(true).PrivateStream1(0xA0, LpcmPayload(0x01))  // 16 bit 48 kHz 2 ch
                                .PrivateStream1(0xA0, LpcmPayload(0x01))
                                .PrivateStream1(0xA1, LpcmPayload(0x95))   // 24 bit 96 kHz 6 ch
                                .PrivateStream1(0xA2, LpcmPayload(0x70)));  // 20 bit 32 kHz 1 ch
  // Two packets of 0xA0 are one stream, so there are three in all.
  ASSERT_EQ(m.audioCount, 3);
  // 0x95 is 10 01 0 101: 24 bits, 96 kHz, 5 + 1 channels. The byte rate is rate × channels × bits
  // / 8: 48000 × 2 × 16 / 8 = 192000, 96000 × 6 × 24 / 8 = 1728000, and 32000 × 1 × 20 / 8 =
  // 80000.
  struct Expected {
    uint16_t channels;
    uint32_t sampleRate, byteRate;
  } expected[] = {{2, 48000, 192000}, {6, 96000, 1728000}, {1, 32000, 80000}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.audio[i].formatTag, 0x0001);
    EXPECT_EQ(m.audio[i].channels, expected[i].channels);
    EXPECT_EQ(m.audio[i].sampleRate, expected[i].sampleRate);
    EXPECT_EQ(m.audio[i].byteRate, expected[i].byteRate);
  }
  // Slot 1 is sub-stream 0xA1, the second distinct id.
  EXPECT_EQ(std::string(m.audio[1].codecName), Named(0x0001, " [0xa1]"));
  EXPECT_TRUE(notes.empty());
}

// ffmpeg's DVD muxer (tests/fixtures/PROVENANCE.md); ffprobe: pcm_dvd, 48000 Hz, 2 channels, 1536 kbit/s.
TEST_F(MpegReaderTest, LpcmInADvdStyleProgramStream) {
  const ReaderRun run = ReadContainerFile(GetMpegInfo, test::Wide(test::FixturePath("mpeg/lpcm.vob")), info);
  EXPECT_EQ(run.result.failure, ReadFailure::kNone);
  EXPECT_TRUE(run.result.notes.empty());
  ASSERT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x0001);
  EXPECT_EQ(info.audio[0].channels, 2);
  EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  // 1536 kbit/s / 8 = 192000 bytes a second.
  EXPECT_EQ(info.audio[0].byteRate, 192000u);
}

TEST_F(MpegReaderTest, DtsIsAnnouncedBesideLpcm) {
  const std::vector<uint8_t> payload(40, 0x55);
  const MovieInfo& m = Read(MpegStream().Pack(true).PrivateStream1(0xA0, LpcmPayload(0x01)).PrivateStream1(0x88, payload));
  // LPCM and DTS each count, and the DTS note is the only note.
  EXPECT_EQ(m.audioCount, 2);
  EXPECT_EQ(notes, (std::vector<std::string>{"DTS message"}));
}

TEST_F(MpegReaderTest, AnEmptyFileGivesStatusZeroAndNothingElse) {
  // The file is written and read without the fixture's Read. A file of no bytes reports no failure
  // and leaves info untouched.
  const ReaderRun run = ReadContainerFile(GetMpegInfo, test::Wide(dir.Write("empty.mpg", std::string())), info);
  EXPECT_EQ(run.result.failure, ReadFailure::kNone);
  EXPECT_TRUE(run.result.notes.empty());
  EXPECT_EQ(info.width, 0);
}

TEST_F(MpegReaderTest, CutAndScrambledStreamsEndCleanly) {
  // Every cut of a stream with all the handled headers, then the same bytes with random damage: the
  // reader must end without reading outside its window (the sanitizers watch).
  const MpegStream full = MpegStream().Pack(false).Sequence({}).Gop(0, 0, 1).Ac3(0x80, 0, 8, 2)
                              .MpegAudio(0xC0, test::kMpeg1StdAndPts, {}).PrivateStream1(0x88, {1, 2, 3})
                              .PrivateStream1(0xA0, {1, 2, 3}).Gop(0, 0, 2);
  // Set for both loops; TearDown's reset undoes it.
  AppSettings().ChSilent = 1;
  // Every prefix, from one byte to the whole stream, so each header is cut at each of its bytes.
  for (size_t cut = 1; cut <= full.size(); ++cut) {
    info = MovieInfo{};
    std::vector<uint8_t> bytes(full.data().begin(), full.data().begin() + cut);
    // test::Read takes the path and returns the failure, which is compared with kNone directly;
    // notes are not collected here.
    EXPECT_EQ(test::Read(GetMpegInfo, Write(bytes), info), ReadFailure::kNone);
  }
  // A fixed seed makes the damage the same on every run, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    info = MovieInfo{};
    // Each round damages a fresh copy of the whole stream.
    std::vector<uint8_t> bytes = full.data();
    // Eight random positions get random bytes, and a position may be hit twice.
    for (int k = 0; k < 8; ++k) bytes[random() % bytes.size()] = uint8_t(random());
    EXPECT_EQ(test::Read(GetMpegInfo, Write(bytes), info), ReadFailure::kNone);
  }
}

}  // namespace
}  // namespace mv
