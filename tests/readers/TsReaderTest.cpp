// The transport stream reader on files made by ffmpeg (tests/fixtures/PROVENANCE.md), and on
// packets built byte by byte for the damaged layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AudioFrameBuilder.h"
#include "ReaderTest.h"
#include "readers/TsReader.h"

namespace mv {
namespace {

using Blob = std::vector<uint8_t>;

struct TsFile {
  const char* name;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameRateMilli, duration;
  uint16_t aspect100;
  uint16_t audioCount, formatTag;
  uint32_t sampleRate;
  uint16_t channels;
};

class TsReaderTest : public test::ReaderTest {};

// What ffprobe 5.1.9 reports for them (codec, width, height, r_frame_rate, display aspect ratio,
// first audio stream's sample rate and channels (the H.264 streams state a square pixel, so 4:3); durations 1.021, 1.011, 1.0, 1.006 s).
TEST_F(TsReaderTest, FilesMadeByFfmpegAgreeWithFfprobe) {
  const TsFile files[] = {
      {"h264-aac.ts", "H264", 160, 120, 25000, 1, 133, 1, 0x00FF, 48000, 2},
      {"mpeg2-mp2-ac3.ts", "MPG2", 128, 96, 25000, 1, 178, 2, 0x0050, 44100, 2},
      {"hevc.ts", "HEVC", 128, 96, 30000, 1, 0, 0, 0, 0, 0},
      {"h264-ac3.m2ts", "H264", 160, 120, 29970, 1, 133, 1, 0x2000, 48000, 1},
  };
  for (const TsFile& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(RunOnPath(GetTsInfo, test::FixturePath(std::string("ts/") + f.name)), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, f.fourcc);
    EXPECT_EQ(info.width, f.width);
    EXPECT_EQ(info.height, f.height);
    EXPECT_EQ(info.frameRateMilli, f.frameRateMilli);
    EXPECT_EQ(info.duration, f.duration);
    EXPECT_EQ(info.aspectRatio100, f.aspect100);
    EXPECT_EQ(info.audioCount, f.audioCount);
    EXPECT_EQ(info.audio[0].formatTag, f.formatTag);
    EXPECT_EQ(info.audio[0].sampleRate, f.sampleRate);
    EXPECT_EQ(info.audio[0].channels, f.channels);
  }
  // The AC-3 stream of the MPEG-2 file: 5.1 at 96 kbit/s.
  ASSERT_EQ(RunOnPath(GetTsInfo, test::FixturePath("ts/mpeg2-mp2-ac3.ts")), ReadFailure::kNone);
  EXPECT_EQ(info.audio[1].formatTag, 0x2000);
  EXPECT_EQ(info.audio[1].channels, 6);
  EXPECT_EQ(info.audio[1].byteRate, 12000u);
  EXPECT_EQ(info.audio[0].byteRate, 8000u);
}

// A packet of pid with the payload (stuffed to 188 bytes), a PCR in its adaptation field when pcr.
Blob Packet(uint16_t pid, bool unitStart, const Blob& payload, std::optional<uint64_t> pcr = {}) {
  Blob p = {0x47, static_cast<uint8_t>((unitStart ? 0x40 : 0) | pid >> 8), static_cast<uint8_t>(pid), 0x10};
  const size_t adaptation = 188 - 4 - std::min<size_t>(payload.size(), 184);
  if (pcr || adaptation > 0) {
    p[3] = 0x30;
    const size_t length = std::max<size_t>(adaptation, pcr ? 8 : 1) - 1;
    p.push_back(static_cast<uint8_t>(length));
    if (length > 0) p.push_back(pcr ? 0x10 : 0x00);
    if (pcr) {
      const uint64_t base = *pcr;
      for (int shift = 25; shift >= 1; shift -= 8) p.push_back(static_cast<uint8_t>(base >> shift));
      p.push_back(static_cast<uint8_t>((base & 1) << 7 | 0x7E));
      p.push_back(0);
    }
    p.resize(5 + length, 0xFF);
  }
  p.insert(p.end(), payload.begin(), payload.begin() + std::min<size_t>(payload.size(), 188 - p.size()));
  return p;
}

// A PSI section (CRC not checked by the reader) after a zero pointer field.
Blob Section(uint8_t table, const Blob& body) {
  const size_t length = 5 + body.size() + 4;
  Blob s = {0x00, table, static_cast<uint8_t>(0xB0 | length >> 8), static_cast<uint8_t>(length), 0x00, 0x01, 0xC1, 0x00, 0x00};
  s.insert(s.end(), body.begin(), body.end());
  s.insert(s.end(), 4, 0x00);
  return s;
}

Blob Pat() { return Packet(0, true, Section(0x00, {0x00, 0x01, 0xF0, 0x00})); }  // program 1 -> PMT 0x1000
// PCR on 0x100; an MPEG-2 video stream on 0x100 and an AC-3 stream (private data + descriptor) on 0x101.
Blob Pmt() {
  return Packet(0x1000, true, Section(0x02, {0xE1, 0x00, 0xF0, 0x00, 0x02, 0xE1, 0x00, 0xF0, 0x00, 0x06, 0xE1, 0x01,
                                             0xF0, 0x02, 0x6A, 0x00}));
}
// A PES packet starting a sequence header of 720x576, 16:9, 25 fps.
Blob VideoPes() {
  return Packet(0x100, true, {0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0x00, 0x00,
                              0x00, 0x00, 0x01, 0xB3, 0x2D, 0x02, 0x40, 0x33, 0xFF, 0xFF, 0xE0});
}
Blob Fill(uint16_t pid, size_t count) {
  Blob b;
  for (size_t i = 0; i < count; ++i) {
    const Blob p = Packet(pid, false, Blob(184, 0xAA));
    b.insert(b.end(), p.begin(), p.end());
  }
  return b;
}

TEST_F(TsReaderTest, ReadsProgramAndDurationFromPcr) {
  auto stream = [](size_t fillPackets, uint64_t firstPcr, uint64_t seconds) {
    const uint64_t lastPcr = (firstPcr + 90'000 * seconds) % (uint64_t{1} << 33);
    return test::Concat({Pat(), Pmt(), Packet(0x100, false, {}, firstPcr), VideoPes(), Fill(0x101, fillPackets),
                         Packet(0x100, false, {}, lastPcr)});
  };
  ASSERT_EQ(RunOn(GetTsInfo, stream(10, 900'000, 125)), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "MPG2");
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 576);
  EXPECT_EQ(info.aspectRatio100, 178);  // the MPEG table's 16:9
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x2000);  // no frame in the head: the tag alone
  EXPECT_EQ(info.duration, 125u);
  EXPECT_EQ(info.durationMilli, 125'000u);
  const ReadCount shortRead = last.reads;

  // A hundred times longer (past the head window): the head and one tail window, and a PCR that
  // wrapped past 2^33 in between.
  ASSERT_EQ(RunOn(GetTsInfo, stream(5000, (uint64_t{1} << 33) - 900'000, 3600)), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 3600u);
  EXPECT_LE(last.reads.calls, shortRead.calls + 1);
  EXPECT_LE(last.reads.bytes, MediaSource::kHeadWindow + 256 * 1024);
}

TEST_F(TsReaderTest, ProbeWantsThreeSyncBytesOfOnePacketSize) {
  const Blob ts = test::Concat({Pat(), Pmt(), VideoPes()});
  EXPECT_TRUE(ProbeTransportStream(ByteView(ts)));
  Blob m2ts;
  for (size_t at = 0; at < ts.size(); at += 188) {
    m2ts.insert(m2ts.end(), 4, 0x00);
    m2ts.insert(m2ts.end(), ts.begin() + at, ts.begin() + at + 188);
  }
  EXPECT_TRUE(ProbeTransportStream(ByteView(m2ts)));
  Blob broken = ts;
  broken[376] = 0x48;
  EXPECT_FALSE(ProbeTransportStream(ByteView(broken)));
  EXPECT_FALSE(ProbeTransportStream(ByteView(Blob(100, 0x47))));
}

// The elementary stream in one PES packet (no time stamps) cut into transport packets of pid.
Blob PesPackets(uint16_t pid, const Blob& stream) {
  Blob payload = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x00, 0x80, 0x00, 0x00};
  payload.insert(payload.end(), stream.begin(), stream.end());
  Blob packets;
  for (size_t at = 0; at < payload.size(); at += 184) {
    const Blob p = Packet(pid, at == 0, Blob(payload.begin() + static_cast<std::ptrdiff_t>(at),
                                             payload.begin() + static_cast<std::ptrdiff_t>(std::min(at + 184, payload.size()))));
    packets.insert(packets.end(), p.begin(), p.end());
  }
  return packets;
}

// The format tag, sample rate and channels of an audio slot.
void ExpectAudio(const AudioStreamInfo& audio, uint16_t formatTag, uint32_t sampleRate, uint16_t channels) {
  EXPECT_EQ(audio.formatTag, formatTag);
  EXPECT_EQ(audio.sampleRate, sampleRate);
  EXPECT_EQ(audio.channels, channels);
}

TEST_F(TsReaderTest, AudioChannelsBeyondTheFirstFrameHeader) {
  // E-AC-3 (stream type 0x87) on 0x101: a 5.1 substream and a dependent one with the rear pair;
  // ADTS (0x0F) on 0x102 whose channels are in a program config element.
  const Blob pmt = Packet(0x1000, true, Section(0x02, {0xE1, 0x01, 0xF0, 0x00, 0x87, 0xE1, 0x01, 0xF0, 0x00,
                                                       0x0F, 0xE1, 0x02, 0xF0, 0x00}));
  using S = test::Eac3Substream;
  const Blob eac3 = test::Eac3Stream({S{.acmod = 7, .lfe = true}, S{.streamType = 1, .chanmap = 1u << 9}}, 8);
  Blob adts;
  for (int i = 0; i < 8; ++i) adts = test::Concat({adts, test::AdtsPceFrame({.front = {false, true}, .back = {true}, .lfe = 1})});
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), pmt, PesPackets(0x101, eac3), PesPackets(0x102, adts)})), ReadFailure::kNone);
  ASSERT_EQ(info.audioCount, 2);
  ExpectAudio(info.audio[0], 0xEAC3, 48000, 8);
  ExpectAudio(info.audio[1], 0x00FF, 44100, 6);
}

TEST_F(TsReaderTest, AudioFormatFromAFrameTheNextOneConfirms) {
  // An ADTS stream (0x0F on 0x102) whose kept bytes begin inside a frame's data, where a sync
  // pattern reads as a header of an 8 kHz mono frame of 100 bytes: no frame starts where it would end.
  const Blob pmt = Packet(0x1000, true, Section(0x02, {0xE1, 0x02, 0xF0, 0x00, 0x0F, 0xE1, 0x02, 0xF0, 0x00}));
  test::BitPacker stray;
  stray.put(0xFFF, 12).put(0, 1).put(0, 2).put(1, 1).put(1, 2).put(11, 4).put(0, 1).put(1, 3);
  stray.put(0, 4).put(100, 13).put(0x7FF, 11).put(0, 2);
  Blob adts = test::Concat({stray.bytes(), Blob(20, 0x00)});
  for (int i = 0; i < 8; ++i) adts = test::Concat({adts, test::AdtsPceFrame({.front = {false, true}, .back = {true}, .lfe = 1})});
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), pmt, PesPackets(0x102, adts)})), ReadFailure::kNone);
  ASSERT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].channels, 6);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
}

// A LOAS frame of frameBytes, header included: with a StreamMuxConfig (mux version 0) for AAC LC at
// a sampling frequency index and channel configuration, or "same mux as before".
Blob LoasFrame(bool withConfig, uint32_t rateIndex = 3, uint32_t channelConfiguration = 2, uint32_t frameBytes = 40) {
  test::BitPacker b;
  b.put(0x2B7, 11).put(frameBytes - 3, 13);
  if (withConfig) {
    b.put(0, 1).put(0, 1).put(1, 1).put(0, 6).put(0, 4).put(0, 3);  // same mux, version, same framing, subframes, programs, layers
    b.put(2, 5).put(rateIndex, 4).put(channelConfiguration, 4).put(0, 3);  // AudioSpecificConfig and GASpecificConfig
    b.put(0, 3).put(0xFF, 8).put(0, 1).put(0, 1);  // frame length type, buffer fullness, no other data, no CRC
  } else {
    b.put(1, 1);
  }
  Blob frame = b.bytes();
  frame.resize(frameBytes, 0x00);
  return frame;
}

TEST_F(TsReaderTest, StreamsOfEveryProgramAndCodingsTheirBytesTell) {
  // Program 1 (PMT 0x1000): MPEG-2 video on 0x100, AAC in LATM on 0x101, whose first frames only
  // repeat the mux. Program 2 (PMT 0x1010): Opus on 0x201 (registration "Opus", stereo in the
  // extension descriptor), private data that no descriptor names on 0x202 (ADTS, as M2TS files of
  // some muxers carry AAC) and on 0x203 (not audio: bytes of no coding), and DVB subtitles on 0x204
  // (not audio, whatever their bytes).
  const Blob pat = Packet(0, true, Section(0x00, {0x00, 0x01, 0xF0, 0x00, 0x00, 0x02, 0xF0, 0x10}));
  const Blob pmt1 = Packet(0x1000, true, Section(0x02, {0xE1, 0x00, 0xF0, 0x00, 0x02, 0xE1, 0x00, 0xF0, 0x00,
                                                        0x11, 0xE1, 0x01, 0xF0, 0x00}));
  const Blob pmt2 = Packet(0x1010, true, Section(0x02, {0xFF, 0xFF, 0xF0, 0x00,
                                                        0x06, 0xE2, 0x01, 0xF0, 0x0A, 0x05, 0x04, 'O', 'p', 'u', 's', 0x7F, 0x02, 0x80, 0x02,
                                                        0x06, 0xE2, 0x02, 0xF0, 0x00, 0x06, 0xE2, 0x03, 0xF0, 0x00,
                                                        0x06, 0xE2, 0x04, 0xF0, 0x0A, 0x59, 0x08, 'e', 'n', 'g', 0x10, 0, 1, 0, 1}));
  Blob latm = test::Concat({LoasFrame(false), LoasFrame(false), LoasFrame(true, 6, 1), LoasFrame(false), LoasFrame(true, 6, 1)});
  Blob adts;
  for (int i = 0; i < 4; ++i) adts = test::Concat({adts, test::AdtsPceFrame({.front = {false, true}, .back = {true}, .lfe = 1})});
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({pat, pmt1, pmt2, VideoPes(), PesPackets(0x101, latm), PesPackets(0x201, Blob(50, 0x11)),
                                           PesPackets(0x202, adts), PesPackets(0x203, Blob(400, 0xAA)), PesPackets(0x204, adts)})), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "MPG2");
  ASSERT_EQ(info.audioCount, 3);
  ExpectAudio(info.audio[0], 0x00FF, 24000, 1);
  ExpectAudio(info.audio[1], 0x704F, 48000, 2);
  ExpectAudio(info.audio[2], 0x00FF, 44100, 6);
  // The list holds every stream of both programs in PMT order, the ones the record has no slot for too.
  const struct {
    MediaKind kind;
    uint32_t pid;
    const char* codecTag;
    const char* codec;
    uint32_t sampleRate;
  } listed[] = {
      {MediaKind::Video, 0x100, "0x02", "mpeg2video", 0}, {MediaKind::Audio, 0x101, "0x11", "aac_latm", 24000},
      {MediaKind::Audio, 0x201, "0x06", "opus", 48000},   {MediaKind::Audio, 0x202, "0x06", "aac", 44100},
      {MediaKind::Data, 0x203, "0x06", "", 0},            {MediaKind::Subtitle, 0x204, "0x06", "dvb_subtitle", 0},
  };
  ASSERT_EQ(last.streams.streams.size(), std::size(listed));
  for (size_t i = 0; i < std::size(listed); ++i) {
    const MediaStream& s = last.streams.streams[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(s.kind, listed[i].kind);
    EXPECT_EQ(s.id, listed[i].pid);
    EXPECT_EQ(s.codecTag, listed[i].codecTag);
    EXPECT_EQ(s.codec, listed[i].codec);
    EXPECT_EQ(s.sampleRate, listed[i].sampleRate);
  }
  EXPECT_EQ(last.streams.streams[0].width, 720);
  EXPECT_EQ(last.streams.streams[3].channels, 6);
  EXPECT_EQ(last.streams.streams[5].language, "eng");

  // LOAS frames that never carry their configuration, or bytes that are not LOAS: the tag alone.
  for (const Blob& bytes : {test::Concat({LoasFrame(false), LoasFrame(false), LoasFrame(false)}), Blob(300, 0x56)}) {
    ASSERT_EQ(RunOn(GetTsInfo, test::Concat({pat, pmt1, VideoPes(), PesPackets(0x101, bytes)})), ReadFailure::kNone);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, 0x00FF);
    EXPECT_EQ(info.audio[0].sampleRate, 0u);
  }
}

TEST_F(TsReaderTest, LanguagesFromTheDescriptorsAsFarAsTheyHoldWholeEntries) {
  // 0x101: MPEG audio in two languages (ISO 639 descriptor, two entries); 0x102: teletext with a
  // page in Finnish; 0x103: DVB subtitles in English and German; 0x104: AC-3 whose language
  // descriptor says 8 bytes where the stream's descriptors end after 3 of them; 0x105: an ISO 639
  // descriptor of 5 bytes (one entry and a byte); 0x106: a code that is not text.
  const Blob pmt = Packet(0x1000, true, Section(0x02, {0xE1, 0x01, 0xF0, 0x00,
                                                       0x03, 0xE1, 0x01, 0xF0, 0x0A, 0x0A, 0x08, 'g', 'e', 'r', 0, 'e', 'n', 'g', 3,
                                                       0x06, 0xE1, 0x02, 0xF0, 0x07, 0x56, 0x05, 'f', 'i', 'n', 0x09, 0x00,
                                                       0x06, 0xE1, 0x03, 0xF0, 0x12, 0x59, 0x10, 'e', 'n', 'g', 0x10, 0, 1, 0, 1,
                                                       'g', 'e', 'r', 0x20, 0, 2, 0, 2,
                                                       0x81, 0xE1, 0x04, 0xF0, 0x05, 0x0A, 0x08, 'f', 'r', 'a',
                                                       0x81, 0xE1, 0x05, 0xF0, 0x07, 0x0A, 0x05, 's', 'p', 'a', 0, 'x',
                                                       0x81, 0xE1, 0x06, 0xF0, 0x06, 0x0A, 0x04, 0x01, 0x02, 0x03, 0}));
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), pmt, Fill(0x1FFF, 3)})), ReadFailure::kNone);
  const struct {
    MediaKind kind;
    const char* codec;
    const char* language;
  } listed[] = {{MediaKind::Audio, "mp2", "ger,eng"}, {MediaKind::Subtitle, "dvb_teletext", "fin"},
                {MediaKind::Subtitle, "dvb_subtitle", "eng,ger"}, {MediaKind::Audio, "ac3", ""},
                {MediaKind::Audio, "ac3", "spa"}, {MediaKind::Audio, "ac3", ""}};
  ASSERT_EQ(last.streams.streams.size(), std::size(listed));
  for (size_t i = 0; i < std::size(listed); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(last.streams.streams[i].kind, listed[i].kind);
    EXPECT_EQ(last.streams.streams[i].codec, listed[i].codec);
    EXPECT_EQ(last.streams.streams[i].language, listed[i].language);
  }
  EXPECT_EQ(info.audioCount, 4);  // the record counts the audio streams as before
}

TEST_F(TsReaderTest, AudioWhoseFirstPacketLiesBeyondTheHeadWindow) {
  // E-AC-3 (0x87 on 0x101) whose first PES packet comes after 1,500 video packets (past the head
  // window): its frames are read from the tail window the play time is read from.
  const Blob pmt = Packet(0x1000, true, Section(0x02, {0xE1, 0x00, 0xF0, 0x00, 0x02, 0xE1, 0x00, 0xF0, 0x00,
                                                       0x87, 0xE1, 0x01, 0xF0, 0x00}));
  using S = test::Eac3Substream;
  const Blob eac3 = test::Eac3Stream({S{.acmod = 7, .lfe = true}}, 8);
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), pmt, VideoPes(), Fill(0x100, 1500), PesPackets(0x101, eac3), Fill(0x100, 10)})), ReadFailure::kNone);
  ASSERT_EQ(info.audioCount, 1);
  ExpectAudio(info.audio[0], 0xEAC3, 48000, 6);
  EXPECT_LE(last.reads.bytes, MediaSource::kHeadWindow + kTsTailWindow);
}

TEST_F(TsReaderTest, DamagedStreams) {
  ExpectEmptyFileFails(GetTsInfo);
  EXPECT_EQ(RunOn(GetTsInfo, Blob(1000, 0x00)), ReadFailure::kNotThisFormat);
  // No PMT: the PAT names one that never comes.
  EXPECT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), Fill(0x100, 20)})), ReadFailure::kHeadersIncomplete);
  // Sync lost midway: 77 stray bytes between the PAT and the PMT.
  ASSERT_EQ(RunOn(GetTsInfo, test::Concat({Pat(), Fill(0x1FFF, 3), Blob(77, 0x12), Pmt(), VideoPes(), Fill(0x101, 3)})), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "MPG2");
  EXPECT_EQ(info.width, 720);
}

}  // namespace
}  // namespace mv
