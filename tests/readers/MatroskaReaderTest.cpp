// The Matroska reader on files made by ffmpeg and mkvmerge (tests/fixtures/PROVENANCE.md), and on
// byte-built files for the layouts those muxers do not write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BitPacker.h"
#include "ReaderTest.h"
#include "readers/MatroskaReader.h"

namespace mv {
namespace {

using Blob = std::vector<uint8_t>;

// An element with an 8-byte size field, or the unknown size when unknownSize.
Blob Element(uint32_t id, const Blob& body, bool unknownSize = false) {
  Blob b;
  for (int shift = 24; shift >= 0; shift -= 8)
    if (id >> shift || !b.empty()) b.push_back(static_cast<uint8_t>(id >> shift));
  b.push_back(0x01);
  for (int shift = 48; shift >= 0; shift -= 8) b.push_back(unknownSize ? 0xFF : static_cast<uint8_t>(body.size() >> shift));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Blob Uint(uint32_t id, uint64_t v) {
  Blob body;
  for (int shift = 56; shift >= 0; shift -= 8) body.push_back(static_cast<uint8_t>(v >> shift));
  return Element(id, body);
}
Blob Float(uint32_t id, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Blob body;
  for (int shift = 56; shift >= 0; shift -= 8) body.push_back(static_cast<uint8_t>(bits >> shift));
  return Element(id, body);
}
Blob Text(uint32_t id, const std::string& s) { return Element(id, Blob(s.begin(), s.end())); }
Blob Cat(const std::vector<Blob>& parts) { return test::Concat(parts); }

Blob EbmlHeader(const std::string& docType = "webm") { return Element(0x1A45DFA3, Text(0x4282, docType)); }
Blob Info(double duration = 0, uint64_t scale = 1'000'000) {
  return Element(0x1549A966, Cat({Uint(0x2AD7B1, scale), duration > 0 ? Float(0x4489, duration) : Blob{}}));
}
// A VP9 track of 320x240 at 25 fps shown as 16:9, and an Opus track of 48 kHz, 6 channels.
Blob Tracks() {
  const Blob video = Element(0xAE, Cat({Uint(0x83, 1), Text(0x86, "V_VP9"), Uint(0x23E383, 40'000'000),
                                        Element(0xE0, Cat({Uint(0xB0, 320), Uint(0xBA, 240), Uint(0x54B0, 16), Uint(0x54BA, 9),
                                                           Uint(0x54B2, 3)}))}));
  const Blob audio = Element(0xAE, Cat({Uint(0x83, 2), Text(0x86, "A_OPUS"),
                                        Element(0xE1, Cat({Float(0xB5, 48000), Uint(0x9F, 6)}))}));
  return Element(0x1654AE6B, Cat({video, audio}));
}
// A cluster at timestamp time with one block at time + relative.
Blob Cluster(uint64_t time, int16_t relative, size_t payload = 16, bool unknownSize = false) {
  Blob block = {0x81, static_cast<uint8_t>(uint16_t(relative) >> 8), static_cast<uint8_t>(relative), 0x80};
  block.resize(4 + payload, 0x55);
  return Element(0x1F43B675, Cat({Uint(0xE7, time), Element(0xA3, block)}), unknownSize);
}
Blob Segment(const Blob& body, bool unknownSize = false) { return Element(0x18538067, body, unknownSize); }

class MatroskaReaderTest : public test::ReaderTest {
 protected:
  void ExpectTracks() {
    EXPECT_STREQ(info.videoFourCC, "VP90");
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(info.aspectRatio100, 177);
    EXPECT_EQ(info.frameRateMilli, 25000u);
    EXPECT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, 0x704F);
    EXPECT_EQ(info.audio[0].sampleRate, 48000u);
    EXPECT_EQ(info.audio[0].channels, 6);
  }
};

struct MkvFile {
  const char* name;
  const char* fourcc;
  int32_t width, height;
  uint32_t frameRateMilli, duration;
  uint16_t aspect100;
  uint16_t formatTag;
  uint32_t sampleRate;
  uint16_t channels;
};

// What ffprobe 5.1.9 reports for them (codec, width, height, r_frame_rate, display aspect ratio,
// sample rate, channels; durations 1.021, 1.008, 2.0 (N/A for the live file: from its last block),
// 1.1 s).
TEST_F(MatroskaReaderTest, FilesMadeByFfmpegAndMkvmergeAgreeWithFfprobe) {
  const MkvFile files[] = {
      {"h264-aac.mkv", "H264", 160, 120, 25000, 1, 177, 0x00FF, 48000, 2},
      {"vp9-opus.webm", "VP90", 128, 96, 30000, 1, 133, 0x704F, 48000, 1},
      {"live.webm", "VP80", 128, 96, 15000, 2, 133, 0x674F, 48000, 2},
      {"vfw-acm.mkv", "XVID", 96, 64, 10000, 1, 150, 0x0055, 22050, 1},
  };
  for (const MkvFile& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(RunOnPath(GetMatroskaInfo, test::FixturePath(std::string("mkv/") + f.name)), ReadFailure::kNone);
    EXPECT_STREQ(info.videoFourCC, f.fourcc);
    EXPECT_EQ(info.width, f.width);
    EXPECT_EQ(info.height, f.height);
    EXPECT_EQ(info.frameRateMilli, f.frameRateMilli);
    EXPECT_EQ(info.duration, f.duration);
    EXPECT_EQ(info.videoDuration, f.duration);
    if (info.aspectRatio100 != 0) {
      EXPECT_EQ(info.aspectRatio100, f.aspect100);
    }
    EXPECT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, f.formatTag);
    EXPECT_EQ(info.audio[0].sampleRate, f.sampleRate);
    EXPECT_EQ(info.audio[0].channels, f.channels);
    EXPECT_GT(info.headerSize, 0u);
  }
}

// mkvmerge states each track's bit rate and bytes in tags at the end of the file; ffmpeg does not.
TEST_F(MatroskaReaderTest, RatesAndSizesComeFromMkvmergesStatisticsTags) {
  ASSERT_EQ(RunOnPath(GetMatroskaInfo, test::FixturePath("mkv/mkvmerge-stats.mkv")), ReadFailure::kNone);
  EXPECT_EQ(info.videoByteRate, 51672u / 8);
  EXPECT_EQ(info.videoSize, 6459u);
  EXPECT_EQ(info.audio[0].byteRate, 31429u / 8);
  EXPECT_EQ(info.audio[0].size, 4019u);
  EXPECT_LE(last.reads.calls, 2u);  // the head, and the tags where the SeekHead points

  ASSERT_EQ(RunOnPath(GetMatroskaInfo, test::FixturePath("mkv/h264-aac.mkv")), ReadFailure::kNone);
  EXPECT_EQ(info.videoByteRate, 0u);
  EXPECT_EQ(info.audio[0].size, 0u);
}

// Matroska states no bit rates, but AC-3, DTS and MPEG audio frames do: an AC-3 track whose first
// block holds one frame, and an MPEG audio track whose first block laces three (Xiph lacing, as
// mkvmerge writes it), each at 128 kbit/s.
TEST_F(MatroskaReaderTest, AudioRatesFromTheFramesOfTheFirstBlocks) {
  const Blob ac3Track = Element(0xAE, Cat({Uint(0xD7, 2), Uint(0x83, 2), Text(0x86, "A_AC3"),
                                           Element(0xE1, Cat({Float(0xB5, 48000), Uint(0x9F, 2)}))}));
  const Blob mp3Track = Element(0xAE, Cat({Uint(0xD7, 3), Uint(0x83, 2), Text(0x86, "A_MPEG/L3"),
                                           Element(0xE1, Cat({Float(0xB5, 44100), Uint(0x9F, 2)}))}));
  // AC-3 at 48 kHz, frame size code 16 (128 kbit/s, 512 bytes), 2/0, no LFE.
  Blob ac3Frame = test::BitPacker().put(0x0B77, 16).put(0, 16).put(0, 2).put(16, 6).put(8, 5).put(0, 3).put(2, 3).put(0, 2).put(0, 1).bytes();
  ac3Frame.resize(512, 0x55);
  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes.
  Blob mp3Frame = {0xFF, 0xFB, 0x90, 0x00};
  mp3Frame.resize(417, 0x00);
  const Blob ac3Block = Cat({{0x82, 0x00, 0x00, 0x80}, ac3Frame});
  const Blob mp3Block = Cat({{0x83, 0x00, 0x00, 0x82, 0x02, 0xFF, 162, 0xFF, 162}, mp3Frame, mp3Frame, mp3Frame});
  const Blob cluster = Element(0x1F43B675, Cat({Uint(0xE7, 0), Element(0xA3, {0x81, 0x00, 0x00, 0x80, 0x00}),
                                                Element(0xA3, ac3Block), Element(0xA3, mp3Block)}));
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("matroska"), Segment(Cat({Info(1000), Element(0x1654AE6B, Cat({ac3Track, mp3Track})), cluster}))})), ReadFailure::kNone);
  ASSERT_EQ(info.audioCount, 2);
  EXPECT_EQ(info.audio[0].formatTag, 0x2000);
  EXPECT_EQ(info.audio[0].byteRate, 16000u);
  EXPECT_EQ(info.audio[1].formatTag, 0x0055);
  EXPECT_EQ(info.audio[1].byteRate, 16000u);
}

TEST_F(MatroskaReaderTest, ReadsTracksAndDuration) {
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader(), Segment(Cat({Info(12'400), Tracks(), Cluster(0, 0)}))})), ReadFailure::kNone);
  ExpectTracks();
  EXPECT_EQ(info.duration, 12u);
  EXPECT_EQ(info.videoDuration, 12u);
}

// Info and Tracks after a large Void, past the head window: found through the SeekHead, each read
// in one window.
TEST_F(MatroskaReaderTest, FollowsTheSeekHeadPastTheHeadWindow) {
  const Blob voidElement = Element(0xEC, Blob(600 * 1024, 0));
  // The SeekHead's own size: three fixed-size elements, computed by building it once with zeros.
  auto seekHead = [](uint64_t infoAt, uint64_t tracksAt) {
    auto seek = [](uint32_t id, uint64_t at) { return Element(0x4DBB, Cat({Uint(0x53AB, id), Uint(0x53AC, at)})); };
    return Element(0x114D9B74, Cat({seek(0x1549A966, infoAt), seek(0x1654AE6B, tracksAt)}));
  };
  const size_t infoAt = seekHead(0, 0).size() + voidElement.size();
  const Blob info_ = Info(90'000);
  const Blob segment = Segment(Cat({seekHead(infoAt, infoAt + info_.size()), voidElement, info_, Tracks(), Cluster(0, 0)}));
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("matroska"), segment})), ReadFailure::kNone);
  ExpectTracks();
  EXPECT_EQ(info.duration, 90u);
  EXPECT_LE(last.reads.calls, 3u);
}

// Without DefaultDuration (mkvmerge leaves it out for some inputs) the video track's rate comes from
// the times of its blocks in the clusters of the head window.
TEST_F(MatroskaReaderTest, FrameRateFromBlockTimesWithoutDefaultDuration) {
  const Blob video = Element(0xAE, Cat({Uint(0xD7, 1), Uint(0x83, 1), Text(0x86, "V_MPEG4/ISO/AVC"),
                                        Element(0xE0, Cat({Uint(0xB0, 320), Uint(0xBA, 240)}))}));
  const Blob audio = Element(0xAE, Cat({Uint(0xD7, 2), Uint(0x83, 2), Text(0x86, "A_OPUS"), Element(0xE1, Cat({Float(0xB5, 48000), Uint(0x9F, 2)}))}));
  const Blob tracks = Element(0x1654AE6B, Cat({video, audio}));
  // A cluster at time with a block of a track at each relative time.
  auto cluster = [](uint64_t time, std::vector<std::pair<uint8_t, int16_t>> blocks) {
    Blob body = Uint(0xE7, time);
    for (const auto& [track, relative] : blocks) {
      Blob block = {uint8_t(0x80 | track), uint8_t(uint16_t(relative) >> 8), uint8_t(relative), 0x80, 0x55, 0x55};
      body = Cat({body, Element(0xA3, block)});
    }
    return Element(0x1F43B675, body);
  };
  const struct {
    const char* name;
    uint64_t scale;  // ns per tick
    Blob clusters;
    Blob tracks;
    uint32_t frameRateMilli;
  } cases[] = {
      {"25 fps in B-frame order, audio blocks between", 1'000'000,
       Cat({cluster(0, {{1, 0}, {2, 0}, {1, 120}, {1, 40}, {2, 20}, {1, 80}}), cluster(160, {{1, 80}, {1, 0}, {1, 40}, {2, 0}})}), tracks,
       25000},
      {"NTSC in 0.1 ms ticks", 100'000, Cat({cluster(0, {{1, 0}, {1, 334}, {1, 667}, {1, 1001}}), cluster(1335, {{1, 0}, {1, 333}, {1, 667}})}),
       tracks, 29970},
      {"DefaultDuration stands", 1'000'000, cluster(0, {{1, 0}, {1, 50}, {1, 100}, {1, 150}}), Tracks(), 25000},
      {"one block", 1'000'000, cluster(0, {{1, 0}}), tracks, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader(), Segment(Cat({Info(10, c.scale), c.tracks, c.clusters}))})), ReadFailure::kNone);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli);
  }
}

// A live recording: segment and clusters of unknown size, no duration in Info. The play time comes
// from the last block of the last cluster, and the bytes read stay the same for a 100 times longer
// file.
TEST_F(MatroskaReaderTest, LiveRecordingTakesItsDurationFromTheLastCluster) {
  auto live = [&](int clusters) {
    Blob body = Cat({Info(0, 100'000), Tracks()});  // timestamps in 0.1 ms
    for (int i = 0; i < clusters; ++i) {
      const Blob c = Cluster(uint64_t(i) * 20'000, 15'000, 30'000, true);
      body.insert(body.end(), c.begin(), c.end());
    }
    return Cat({EbmlHeader(), Segment(body, true)});
  };
  ASSERT_EQ(RunOn(GetMatroskaInfo, live(3)), ReadFailure::kNone);
  ExpectTracks();
  EXPECT_EQ(info.duration, 6u);  // cluster at 4.0 s, block at +1.5 s: 5.5 s
  const ReadCount shortRead = last.reads;
  ASSERT_EQ(RunOn(GetMatroskaInfo, live(300)), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 600u);  // 598 s + 1.5 s
  EXPECT_LE(last.reads.calls, shortRead.calls + 1);
  EXPECT_LE(last.reads.bytes, 2 * MediaSource::kHeadWindow);
}

TEST_F(MatroskaReaderTest, RefusesWhatIsNotAMatroskaSegment) {
  ExpectEmptyFileFails(GetMatroskaInfo);
  EXPECT_EQ(RunOn(GetMatroskaInfo, Cat({Text(0x4282, "webm"), Segment(Cat({Info(1000), Tracks()}))})), ReadFailure::kNotThisFormat);
  EXPECT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("dvd"), Segment(Cat({Info(1000), Tracks()}))})), ReadFailure::kUnsupported);
  // Cut after the EBML header, and a segment with neither Info nor Tracks.
  EXPECT_EQ(RunOn(GetMatroskaInfo, EbmlHeader()), ReadFailure::kTruncated);
  EXPECT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader(), Segment(Cluster(0, 0))})), ReadFailure::kHeadersIncomplete);
  // Tracks cut in its second entry: the first still counts.
  const Blob tracks = Tracks();
  Blob cut = Cat({EbmlHeader(), Segment(Cat({Info(3000), tracks}))});
  cut.resize(cut.size() - 20);
  EXPECT_EQ(RunOn(GetMatroskaInfo, cut), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "VP90");
  EXPECT_EQ(info.duration, 3u);
}

// Codec private data: a BITMAPINFOHEADER for V_MS/VFW/FOURCC, a WAVEFORMATEX for A_MS/ACM, the
// flavour's FourCC for V_PRORES; PCM's byte rate from its rate, channels and depth.
TEST_F(MatroskaReaderTest, TakesCodecsFromPrivateData) {
  Blob bih(40, 0);
  bih[4] = 64, bih[8] = 48, std::memcpy(&bih[16], "DX50", 4);
  Blob wfx = {0x61, 0x01, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00};
  auto track = [](uint64_t type, const std::string& id, const Blob& priv, const Blob& extra = {}) {
    return Element(0xAE, Cat({Uint(0x83, type), Text(0x86, id), Element(0x63A2, priv), extra}));
  };
  const Blob pcm = Element(0xE1, Cat({Float(0xB5, 8000), Uint(0x9F, 2), Uint(0x6264, 16)}));
  const Blob tracks = Element(0x1654AE6B, Cat({track(1, "V_MS/VFW/FOURCC", bih), track(2, "A_MS/ACM", wfx),
                                                track(2, "A_PCM/INT/LIT", {}, pcm), track(2, "A_TRUEHD", {}),
                                                track(2, "A_EAC3", {})}));
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("matroska"), Segment(Cat({Info(1000), tracks}))})), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "DX50");
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_EQ(info.audio[0].formatTag, 0x0161);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].byteRate, 10000u);
  EXPECT_EQ(info.audio[1].formatTag, 0x0001);
  EXPECT_EQ(info.audio[1].byteRate, 32000u);
  EXPECT_EQ(info.audio[2].formatTag, 0);  // TrueHD has no format tag

  const Blob prores = Element(0x1654AE6B, track(1, "V_PRORES", Blob{'a', 'p', 'c', 'h'}));
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("matroska"), Segment(Cat({Info(1000), prores}))})), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "apch");
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// A video track whose projection pose is rolled, and whether the pose turns the picture.
Blob RolledVideo(double roll, double yaw = 0) {
  const Blob projection = Element(0x7670, Cat({Uint(0x7671, 0), Float(0x7673, yaw), Float(0x7675, roll)}));
  return Element(0xAE, Cat({Uint(0xD7, 1), Uint(0x83, 1), Text(0x86, "V_VP9"),
                            Element(0xE0, Cat({Uint(0xB0, 64), Uint(0xBA, 48), projection}))}));
}

TEST_F(MatroskaReaderTest, AProjectionRolledByQuarterTurnsIsARotation) {
  const struct {
    double roll, yaw;
    int16_t rotation;  // clockwise, to turn the picture upright
  } cases[] = {{0, 0, 0}, {-90, 0, 90}, {90, 0, 270}, {180, 0, 180}, {-180, 0, 180}, {45, 0, 0}, {90, 10, 0}, {1e300, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader(), Segment(Cat({Info(1000), Element(0x1654AE6B, RolledVideo(c.roll, c.yaw))}))})),
              ReadFailure::kNone);
    ASSERT_EQ(last.streams.streams.size(), 1u);
    EXPECT_EQ(last.streams.streams[0].rotation, c.rotation);
  }
}

// Languages, names and flags of each kind of track; the default edition's chapters, hidden ones
// left out; the whole file's tags before Info's title (a track's tags are the track's); the
// attachments, one of them the cover.
TEST_F(MatroskaReaderTest, ListsTracksChaptersTagsAndAttachments) {
  const Blob tracks = Element(0x1654AE6B, Cat({
      Element(0xAE, Cat({Uint(0xD7, 1), Uint(0x83, 1), Text(0x86, "V_MPEGH/ISO/HEVC"), Uint(0x88, 0),
                         Element(0xE0, Cat({Uint(0xB0, 64), Uint(0xBA, 48),
                                            Element(0x55B0, Cat({Uint(0x55B1, 9), Uint(0x55B2, 10), Uint(0x55BA, 18), Uint(0x55BB, 9)}))}))})),
      Element(0xAE, Cat({Uint(0xD7, 2), Uint(0x83, 2), Text(0x86, "A_PCM/INT/LIT"), Text(0x22B59C, "ger"),
                         Text(0x22B59D, "de-CH"), Text(0x536E, "Kommentar"),
                         Element(0xE1, Cat({Float(0xB5, 44100), Uint(0x9F, 2), Uint(0x6264, 24)}))})),
      Element(0xAE, Cat({Uint(0xD7, 3), Uint(0x83, 0x11), Text(0x86, "S_HDMV/PGS"), Uint(0x55AA, 1), Text(0x22B59D, "fr-CA")})),
      Element(0xAE, Cat({Uint(0xD7, 4), Uint(0x83, 0x21), Text(0x86, "D_SOMETHING")})),
  }));
  auto atom = [](uint64_t startMs, const std::string& title, bool hidden = false) {
    return Element(0xB6, Cat({Uint(0x91, startMs * 1'000'000), Uint(0x98, hidden), Element(0x80, Text(0x85, title))}));
  };
  const Blob chapters = Element(0x1043A770, Cat({Element(0x45B9, atom(0, "Other edition")),
                                                 Element(0x45B9, Cat({Uint(0x45DB, 1), atom(0, "One"), atom(500, "Hidden", true), atom(1500, "Two")}))}));
  auto simple = [](const std::string& name, const std::string& value) {
    return Element(0x67C8, Cat({Text(0x45A3, name), Text(0x4487, value)}));
  };
  const Blob tags = Element(0x1254C367, Cat({Element(0x7373, Cat({Element(0x63C0, Uint(0x63C5, 7)), simple("TITLE", "Track title")})),
                                             Element(0x7373, Cat({Element(0x63C0, Uint(0x68CA, 50)), simple("TITLE", "Tagged"),
                                                                  simple("DATE_RELEASED", "2020"), simple("ARTIST", "Someone")}))}));
  auto attached = [](const std::string& name, const std::string& mime) {
    return Element(0x61A7, Cat({Text(0x466E, name), Text(0x4660, mime), Element(0x465C, Blob(32, 0xAA))}));
  };
  const Blob attachments = Element(0x1941A469, Cat({attached("font.ttf", "font/ttf"), attached("Cover.jpg", "image/jpeg")}));
  const Blob info = Element(0x1549A966, Cat({Uint(0x2AD7B1, 1'000'000), Float(0x4489, 2000), Text(0x7BA9, "Info title"), Text(0x4D80, "muxer")}));
  ASSERT_EQ(RunOn(GetMatroskaInfo, Cat({EbmlHeader("matroska"), Segment(Cat({info, tracks, chapters, tags, attachments, Cluster(0, 0)}))})),
            ReadFailure::kNone);
  const StreamList& list = last.streams;
  ASSERT_EQ(list.streams.size(), 4u);
  const MediaStream& video = list.streams[0];
  EXPECT_EQ(video.codec, "hevc");
  EXPECT_EQ(video.language, "eng");  // the format's default when the element is absent
  EXPECT_FALSE(video.isDefault);
  EXPECT_EQ(video.bitDepth, 10);
  EXPECT_EQ(video.colourPrimaries, "bt2020");
  EXPECT_EQ(video.transfer, "arib-std-b67");
  EXPECT_EQ(video.matrix, "bt2020nc");
  const MediaStream& audio = list.streams[1];
  EXPECT_EQ(audio.codec, "pcm_s24le");
  EXPECT_EQ(audio.id, 2u);
  EXPECT_EQ(audio.language, "ger");
  EXPECT_EQ(audio.languageBcp47, "de-CH");
  EXPECT_EQ(audio.title, "Kommentar");
  EXPECT_TRUE(audio.isDefault);
  EXPECT_EQ(audio.bitDepth, 24);
  EXPECT_EQ(audio.sampleRate, 44100u);
  EXPECT_EQ(list.streams[2].kind, MediaKind::Subtitle);
  EXPECT_EQ(list.streams[2].codec, "hdmv_pgs_subtitle");
  EXPECT_TRUE(list.streams[2].forced);
  EXPECT_EQ(list.streams[2].language, "");  // LanguageBCP47 alone: no "eng" by default
  EXPECT_EQ(list.streams[2].languageBcp47, "fr-CA");
  EXPECT_EQ(list.streams[3].kind, MediaKind::Data);
  EXPECT_EQ(list.streams[3].codecTag, "D_SOMETHING");

  ASSERT_EQ(list.chapters.size(), 2u);
  EXPECT_EQ(list.chapters[0].title, "One");
  EXPECT_EQ(list.chapters[0].endMilli, 1500u);  // no end stated: the next chapter's start
  EXPECT_EQ(list.chapters[1].endMilli, 2000u);  // the last: the file's end
  EXPECT_EQ(list.chapters[1].title, "Two");
  EXPECT_EQ(list.chapters[1].startMilli, 1500u);
  EXPECT_EQ(list.Tag("title"), "Tagged");
  EXPECT_EQ(list.Tag("date"), "2020");
  EXPECT_EQ(list.Tag("artist"), "Someone");
  EXPECT_EQ(list.Tag("encoder"), "muxer");
  EXPECT_EQ(list.attachments, 2u);
  EXPECT_TRUE(list.coverArt);
}

// mkvmerge's layout: Attachments and Chapters before the clusters, chapters without end times. What
// ffprobe 5.1.9 says of the fixture: hevc Main 10 level 30 (1), 10-bit, bt2020/arib-std-b67/bt2020nc,
// not default; ac3 "ger" "Stereo" 2 ch 48000 Hz, not default; subrip "ger" "Untertitel" default and
// forced; cover.png as an attached picture; chapters "Anfang" 0-0.6 s and "Ende" 0.6-1.024 s; title
// "Ein Titel", encoder "libebml v1.4.4 + libmatroska v1.7.1".
TEST_F(MatroskaReaderTest, AFileMkvmergeMadeListsWhatFfprobeShows) {
  ASSERT_EQ(RunOnPath(GetMatroskaInfo, test::FixturePath("mkv/rich-streams.mkv")), ReadFailure::kNone);
  const StreamList& list = last.streams;
  ASSERT_EQ(list.streams.size(), 3u);
  const MediaStream& video = list.streams[0];
  EXPECT_EQ(video.codec, "hevc");
  EXPECT_EQ(video.profile, "Main 10");
  EXPECT_EQ(video.level, "1");
  EXPECT_EQ(video.bitDepth, 10);
  EXPECT_EQ(video.transfer, "arib-std-b67");
  EXPECT_FALSE(video.isDefault);
  EXPECT_EQ(list.streams[1].language, "ger");
  EXPECT_EQ(list.streams[1].title, "Stereo");
  EXPECT_EQ(list.streams[1].channels, 2);
  EXPECT_EQ(list.streams[2].codec, "subrip");
  EXPECT_EQ(list.streams[2].title, "Untertitel");
  EXPECT_TRUE(list.streams[2].isDefault);
  EXPECT_TRUE(list.streams[2].forced);
  EXPECT_EQ(list.attachments, 1u);
  EXPECT_TRUE(list.coverArt);
  ASSERT_EQ(list.chapters.size(), 2u);
  EXPECT_EQ(list.chapters[0].title, "Anfang");
  EXPECT_EQ(list.chapters[0].endMilli, 600u);
  EXPECT_EQ(list.chapters[1].startMilli, 600u);
  EXPECT_EQ(list.chapters[1].endMilli, 1024u);
  EXPECT_EQ(list.Tag("title"), "Ein Titel");
  EXPECT_EQ(list.Tag("encoder"), "libebml v1.4.4 + libmatroska v1.7.1");
  EXPECT_EQ(last.reads.calls, 1u);  // all of it from the head window
}

}  // namespace
}  // namespace mv
