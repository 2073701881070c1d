#include <string>
#include <vector>

#include "text/TextField.h"
#include "readers/OggReader.h"
#include "readers/ReaderTest.h"
#include "settings/Settings.h"

namespace mv {
namespace {

using test::Bytes;
using test::Concat;
using Blob = std::vector<uint8_t>;

// ---- Ogg page writer (RFC 3533), with the page checksum ----

uint32_t OggCrc(const Blob& page) {
  uint32_t crc = 0;
  for (uint8_t byte : page) {
    crc ^= uint32_t(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

constexpr uint8_t kBos = 0x02, kEos = 0x04;

// One page holding one whole packet.
Blob Page(uint8_t flags, uint64_t granule, uint32_t serial, const Blob& packet) {
  static uint32_t sequence = 0;
  Bytes b;
  b.text("OggS").u8(0).u8(flags).u64(granule).u32(serial).u32(sequence++).u32(0);
  Blob lacing(packet.size() / 255, 255);
  lacing.push_back(uint8_t(packet.size() % 255));
  b.u8(uint32_t(lacing.size())).append(lacing).append(packet);
  Blob page = b.data();
  const uint32_t crc = OggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + i] = uint8_t(crc >> (8 * i));
  return page;
}

// An OGM stream header: type "video", "audio" or "text"; last8 are the video size or audio format.
Blob OgmHeader(const std::string& type, const std::string& subtype, uint64_t timeUnit, uint64_t samplesPerUnit,
               const Blob& last8) {
  Bytes b;
  b.u8(1).text(type).zeros(8 - type.size()).text(subtype).u32(52).u64(timeUnit).u64(samplesPerUnit);
  b.u32(1).u32(65536).u16(24).u16(0).append(last8);
  return b.data();
}
Blob OgmVideo(const std::string& fourcc, uint64_t timeUnit, uint32_t width, uint32_t height) {
  return OgmHeader("video", fourcc, timeUnit, 1, Bytes().u32(width).u32(height));
}
Blob OgmAudio(const std::string& subtype, uint32_t sampleRate, uint16_t channels, uint32_t avgBytes) {
  return OgmHeader("audio", subtype, 10'000'000, sampleRate, Bytes().u16(channels).u16(1536).u32(avgBytes));
}
Blob OgmText() { return OgmHeader("text", std::string(4, '\0'), 10000, 1, Blob(8, 0)); }

Blob VorbisId(uint8_t channels, uint32_t rate, uint32_t nominal) {
  return Bytes().u8(1).text("vorbis").u32(0).u8(channels).u32(rate).u32(0).u32(nominal).u32(0).u8(0xB8).u8(1);
}

// The first header of DirectShow samples in Ogg: media type with the subtype GUID at 68, then a
// VIDEOINFOHEADER from 124.
Blob DirectShowHeader(const std::string& fourcc, int64_t avgTimePerFrame, uint32_t width, uint32_t height) {
  Bytes b;
  b.u8(1).text("Direct Show Samples embedded in Ogg").zeros(68 - 36).text(fourcc).text(std::string(12, 'g'));
  b.zeros(164 - 84).u64(uint64_t(avgTimePerFrame)).u32(40).u32(width).u32(height).zeros(36);
  return b.data();
}

Blob DataPacket(size_t n) { return Blob(n, 0x5A); }

class OggReaderTest : public test::ReaderTest {};

TEST_F(OggReaderTest, ReadsOgmStreamHeadersAndThePlayTime) {
  const Blob head = Concat({
      Page(kBos, 0, 0, OgmVideo("XVID", 417083, 320, 240)),
      Page(kBos, 0, 1, OgmAudio("2000", 48000, 6, 0xE0000000 | 56000)),
      Page(kBos, 0, 2, OgmText()),
  });
  const Blob file = Concat({
      head,
      Page(0, 0, 0, DataPacket(20)),  // the comment headers: the first page that begins no stream
      Page(0, 240, 0, DataPacket(300)),
      Page(0, 480000, 1, DataPacket(300)),  // 10 s of audio: the last page of a known stream
      Page(kEos, 9000, 2, DataPacket(10)),  // the text stream's last page says nothing
  });
  ASSERT_EQ(RunOn(GetOggInfo, file), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "XVID");
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  EXPECT_EQ(info.frameRateMilli, 23976u);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x2000);
  EXPECT_EQ(info.audio[0].channels, 6);
  EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  EXPECT_EQ(info.audio[0].byteRate, 56000u);  // the top three bits cleared
  EXPECT_EQ(info.headerSize, head.size() + 27);
  EXPECT_EQ(info.duration, 10u);
  EXPECT_EQ(info.videoDuration, 10u);
  EXPECT_EQ(info.audio[0].duration, 10u);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(OggReaderTest, OgmFieldConversions) {
  struct Case {
    uint64_t timeUnit;
    uint32_t frameRateMilli;
    const char* subtype;
    uint16_t formatTag;
  };
  const std::vector<Case> cases = {
      {417083, 23976, "0055", 0x55},  {400000, 25000, "2000", 0x2000}, {333667, 29970, "00ff", 0xFF},
      {0, 0, "zz01", 0},              // no time unit: no rate; no leading hex digits: tag 0
      {0x100000000ull + 400000, 25000, "  55", 0x55},  // only the low 32 bits of the unit count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtype);
    ASSERT_EQ(RunOn(GetOggInfo, Concat({Page(kBos, 0, 0, OgmVideo("DX50", c.timeUnit, 8, 8)),
                                        Page(kBos, 0, 1, OgmAudio(c.subtype, 44100, 2, 4000))})), ReadFailure::kNone);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli);
    EXPECT_EQ(info.audio[0].formatTag, c.formatTag);
  }
}

struct PlayTimeCase {
  const char* name;
  std::vector<Blob> endPages;
  uint32_t duration;
};

TEST_F(OggReaderTest, PlayTimeFromTheLastPageOfAKnownStream) {
  // Video at 25 fps on serial 3, Vorbis at 44100 Hz on serial 0x80000001, a text stream on 5 and a
  // stream of a kind this reader does not read (packet type 0x80) on 0x80000002.
  const Blob head = Concat({Page(kBos, 0, 3, OgmVideo("DX50", 400000, 8, 8)),
                            Page(kBos, 0, 0x80000001, VorbisId(2, 44100, 128000)),
                            Page(kBos, 0, 5, OgmText()),
                            Page(kBos, 0, 0x80000002, Bytes().u8(0x80).text("theora").zeros(30))});
  const std::vector<PlayTimeCase> cases = {
      {"video frames, rounded", {Page(0, 1012, 3, DataPacket(9))}, 40},
      {"audio samples, rounded", {Page(0, 44100 * 7 + 22050, 0x80000001, DataPacket(9))}, 8},
      {"a text page last: the page before it",
       {Page(0, 44100 * 3, 0x80000001, DataPacket(9)), Page(kEos, 99999, 5, DataPacket(9))},
       3},
      {"another stream last, with a large serial of its own",
       {Page(0, 250, 3, DataPacket(9)), Page(kEos, 4000000, 0x80000002, DataPacket(9))},
       10},
      {"a page on which no packet ends carries no position",
       {Page(0, 250, 3, DataPacket(9)), Page(0, ~uint64_t{0}, 0x80000001, DataPacket(9))},
       10},
      {"a serial no header announced", {Page(0, 250, 3, DataPacket(9)), Page(0, 500, 77, DataPacket(9))}, 10},
      {"long video: the arithmetic does not wrap", {Page(0, 5'000'000, 3, DataPacket(9))}, 200000},
      {"no page of a known stream", {Page(0, 1000, 5, DataPacket(9))}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Blob> parts = {head};
    parts.insert(parts.end(), c.endPages.begin(), c.endPages.end());
    ASSERT_EQ(RunOn(GetOggInfo, Concat(parts)), ReadFailure::kNone);
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_EQ(info.audio[0].duration, c.duration);
  }
}

TEST_F(OggReaderTest, VorbisWithALargeSerialNumber) {
  const Blob file = Concat({Page(kBos, 0, 0xDEADBEEF, VorbisId(2, 44100, 128000)), Page(0, 0, 0xDEADBEEF, DataPacket(40)),
                            Page(kEos, 44100 * 125, 0xDEADBEEF, DataPacket(40))});
  ASSERT_EQ(RunOn(GetOggInfo, file), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x674F);
  EXPECT_EQ(info.audio[0].channels, 2);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].byteRate, 16000u);
  EXPECT_EQ(info.duration, 125u);

  // No nominal bit rate: the byte rate stays unknown.
  ASSERT_EQ(RunOn(GetOggInfo, Page(kBos, 0, 1, VorbisId(1, 8000, 0xFFFFFFFF))), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].sampleRate, 8000u);
  EXPECT_EQ(info.audio[0].byteRate, 0u);
}

TEST_F(OggReaderTest, CountsEveryAudioStreamButOnlyThreeHaveSlots) {
  const Blob file = Concat({Page(kBos, 0, 1, VorbisId(1, 8000, 8000)), Page(kBos, 0, 2, OgmAudio("0055", 16000, 2, 1)),
                            Page(kBos, 0, 3, VorbisId(2, 32000, 8000)), Page(kBos, 0, 4, VorbisId(2, 48000, 8000)),
                            Page(0, 8000 * 6, 1, DataPacket(9)),
                            Page(0, 48000 * 60, 4, DataPacket(9))});  // the fourth stream has no slot
  ASSERT_EQ(RunOn(GetOggInfo, file), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_EQ(info.audio[1].formatTag, 0x55);
  EXPECT_EQ(info.audio[2].sampleRate, 32000u);
  EXPECT_EQ(info.duration, 6u);
}

TEST_F(OggReaderTest, DirectShowSamplesHeader) {
  const Blob file = Concat({Page(kBos, 0, 7, DirectShowHeader("DIV3", 400000, 640, 480)),
                            Page(0, 300, 7, DataPacket(9))});  // its granules are no frame counts
  ASSERT_EQ(RunOn(GetOggInfo, file), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "DIV3");
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.duration, 0u);

  ASSERT_EQ(RunOn(GetOggInfo, Page(kBos, 0, 7, DirectShowHeader("DIV3", -400000, 640, 480))), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 0u);  // a negative frame time gives no rate
}

TEST_F(OggReaderTest, UnknownStreamTypesAreNamedInNotes) {
  const Blob file = Concat({Page(kBos, 0, 1, Bytes().u8(1).text("foobarbaz").zeros(40)),
                            Page(kBos, 0, 2, Bytes().u8(1).text("ab").u8(0).text("xyz")),
                            // Theora, FLAC, Opus and Speex first headers are not of packet type 1.
                            Page(kBos, 0, 3, Bytes().u8(0x80).text("theora").zeros(35)),
                            Page(kBos, 0, 4, Bytes().u8(0x7F).text("FLAC").zeros(40)),
                            Page(kBos, 0, 5, Bytes().text("OpusHead").zeros(11)),
                            Page(kBos, 0, 6, Bytes().text("Speex   ").zeros(72))});
  const auto path = dir.Write("odd.ogm", file);
  ASSERT_EQ(RunOnPath(GetOggInfo, path), ReadFailure::kNone);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"unknown stream type foobar in " + path.string(),
                                               "unknown stream type ab in " + path.string()}));
  EXPECT_EQ(info.audioCount, 0);
}

TEST_F(OggReaderTest, WhereTheHeaderPassStops) {
  const Blob bos = Page(kBos, 0, 1, VorbisId(2, 44100, 128000));
  Blob cut = Page(kBos, 0, 2, VorbisId(1, 8000, 8000));
  cut.resize(cut.size() - 5);
  struct Case {
    const char* name;
    Blob file;
    uint32_t headerSize;
    uint16_t audioCount;
  };
  const std::vector<Case> cases = {
      {"at a page that begins no stream, past its header", Concat({bos, Page(0, 0, 1, DataPacket(3))}),
       uint32_t(bos.size() + 27), 1},
      {"at bytes that are no page, past the capture pattern", Concat({bos, Bytes().text("junk").zeros(40)}),
       uint32_t(bos.size() + 4), 1},
      {"at a page cut short, which is not used", Concat({bos, cut}), uint32_t(bos.size()), 1},
      {"at the end of the bytes", bos, uint32_t(bos.size()), 1},
      {"a header packet too short for its fields is passed over",
       Concat({Page(kBos, 0, 1, Bytes().u8(1).text("vorbis").zeros(10)), bos}), 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetOggInfo, c.file), ReadFailure::kNone);
    if (c.headerSize) {
      EXPECT_EQ(info.headerSize, c.headerSize);
    }
    EXPECT_EQ(info.audioCount, c.audioCount);
  }
}

TEST_F(OggReaderTest, ShortAndLongFiles) {
  // A 10,000-byte file is searched whole for its play time.
  const Blob bos = Page(kBos, 0, 1, VorbisId(2, 44100, 128000));
  const Blob last = Page(kEos, 44100 * 4, 1, DataPacket(10));
  size_t n = 9000;  // the data packet that brings the file to 10,000 bytes (one lacing byte per 255)
  while (bos.size() + 27 + (n / 255 + 1) + n + last.size() < 10000) ++n;
  const Blob small = Concat({bos, Page(0, 0, 1, DataPacket(n)), last});
  ASSERT_EQ(small.size(), 10000u);
  ASSERT_EQ(RunOn(GetOggInfo, small), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.duration, 4u);

  // In a longer file the last 16 KiB are searched; when a large page (an OGM video frame) hides the
  // last page's start, the last 256 KiB once more, and a page before those is not found.
  const Blob longFile = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 128000)), Page(0, 44100 * 4, 1, DataPacket(10)),
                                Page(0, 99, 9, DataPacket(20000))});
  ASSERT_EQ(RunOn(GetOggInfo, longFile), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.duration, 4u);
  Blob farFile = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 128000)), Page(0, 44100 * 4, 1, DataPacket(10))});
  for (int i = 0; i < 5; ++i) farFile = Concat({farFile, Page(0, 99, 9, DataPacket(60000))});
  ASSERT_EQ(RunOn(GetOggInfo, farFile), ReadFailure::kNone);
  EXPECT_EQ(info.duration, 0u);
  EXPECT_LE(this->last.reads.bytes, MediaSource::kHeadWindow + kOggEndBlock + kOggWideEndBlock);
}

// Identification headers of the codings Ogg was made for (big-endian Theora, little-endian Opus and
// Speex, FLAC's mapping header with STREAMINFO).
Blob TheoraId(uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen, uint32_t parNum, uint32_t parDen,
              uint8_t granuleShift) {
  Bytes b;
  b.u8(0x80).text("theora").u8(3).u8(2).u8(1).u16be((width + 15) / 16).u16be((height + 15) / 16);
  b.u8(uint8_t(width >> 16)).u16be(width & 0xFFFF).u8(uint8_t(height >> 16)).u16be(height & 0xFFFF).u8(0).u8(0);
  b.u32be(rateNum).u32be(rateDen).u8(uint8_t(parNum >> 16)).u16be(parNum & 0xFFFF);
  b.u8(uint8_t(parDen >> 16)).u16be(parDen & 0xFFFF).u8(0).u8(0).u16be(0x1F40).u16be(uint32_t(granuleShift) << 5);
  return b.data();
}
Blob OpusHead(uint8_t channels, uint16_t preSkip) {
  return Bytes().text("OpusHead").u8(1).u8(channels).u16(preSkip).u32(44100).u16(0).u8(0).data();
}
Blob SpeexHeader(uint32_t rate, uint32_t channels, int32_t bitRate) {
  return Bytes().text("Speex   ").text(std::string(20, 'v')).u32(1).u32(80).u32(rate).u32(1).u32(4).u32(channels)
      .u32(uint32_t(bitRate)).u32(320).u32(0).u32(1).u32(0).u32(0).u32(0).data();
}
Blob FlacHead(uint32_t rate, uint8_t channels) {
  Bytes b;
  b.u8(0x7F).text("FLAC").u8(1).u8(0).u16be(1).text("fLaC").u8(0).u8(0).u16be(34);  // STREAMINFO, 34 bytes
  b.u16be(4096).u16be(4096).u8(0).u16be(0).u8(0).u16be(0);
  b.u16be(rate >> 4).u8(uint8_t((rate & 0xF) << 4 | (channels - 1) << 1)).u8(0xF0).u32(0).zeros(16);
  return b.data();
}

TEST_F(OggReaderTest, CodecIdentificationHeadersAndTheirGranules) {
  struct Case {
    const char* name;
    Blob header, lastPage;
    uint16_t tag, channels;
    uint32_t sampleRate, byteRate, duration;
  };
  const std::vector<Case> cases = {
      {"Opus: 48 kHz granules less the pre-skip", OpusHead(2, 3840), Page(kEos, 48000 * 9 + 3840 + 23000, 1, DataPacket(5)),
       0x704F, 2, 48000, 0, 9},
      {"Opus: a granule below the pre-skip is no time", OpusHead(1, 3840), Page(kEos, 100, 1, DataPacket(5)), 0x704F,
       1, 48000, 0, 0},
      {"Speex", SpeexHeader(16000, 1, 24600), Page(kEos, 16000 * 5, 1, DataPacket(5)), 0xA109, 1, 16000, 3075, 5},
      {"Speex without a stated bit rate", SpeexHeader(8000, 2, -1), Page(kEos, 8000 * 3, 1, DataPacket(5)), 0xA109, 2,
       8000, 0, 3},
      {"FLAC", FlacHead(96000, 6), Page(kEos, 96000 * 4, 1, DataPacket(5)), 0xF1AC, 6, 96000, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetOggInfo, Concat({Page(kBos, 0, 1, c.header), c.lastPage})), ReadFailure::kNone);
    ASSERT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, c.tag);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].byteRate, c.byteRate);
    EXPECT_EQ(info.audio[0].duration, c.duration);
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_TRUE(Notes().empty());
  }

  // Theora: the picture size, frame rate and pixel aspect; a granule position is the last key frame
  // shifted left, plus the frames since it. Audio on its own serial keeps its own play time.
  const Blob theora = Concat({Page(kBos, 0, 7, TheoraId(720, 576, 25, 1, 64, 45, 6)),
                              Page(kBos, 0, 8, VorbisId(2, 44100, 128000)),
                              Page(0, 44100 * 61, 8, DataPacket(9)),
                              Page(kEos, (uint64_t{1490} << 6) + 10, 7, DataPacket(9))});
  ASSERT_EQ(RunOn(GetOggInfo, theora), ReadFailure::kNone);
  EXPECT_STREQ(info.videoFourCC, "theo");
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 576);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  EXPECT_EQ(info.aspectRatio100, 177);  // 720/576 x 64/45
  EXPECT_EQ(info.videoByteRate, 0x1F40u / 8);
  EXPECT_EQ(info.duration, 60u);  // 1500 frames
  EXPECT_EQ(info.videoDuration, 60u);
  EXPECT_EQ(info.audio[0].duration, 61u);
}

// Pages in the tail whose checksum fails are passed over: a capture pattern inside packet data gives
// no play time. The page a cut file ends in cannot be checked and is read by its header. A stream
// that never ends (no end-of-stream page, positions that never stop) gives the time of its last
// page, however large.
// A Vorbis comment structure: the vendor, then the comments as they are given.
Blob Comments(const std::vector<std::string>& comments) {
  Bytes b;
  b.u32(6).text("vendor").u32(uint32_t(comments.size()));
  for (const std::string& c : comments) b.u32(uint32_t(c.size())).text(c);
  return b.data();
}

// A page of the bytes with the lacing values given (a last value of 255 leaves the packet open).
Blob RawPage(uint8_t flags, uint32_t serial, const Blob& lacing, const Blob& bytes) {
  Bytes b;
  b.text("OggS").u8(0).u8(flags).u64(0).u32(serial).u32(0).u32(0).u8(uint32_t(lacing.size())).append(lacing).append(bytes);
  return b.data();
}

TEST_F(OggReaderTest, ListsEveryStreamWithTheTagsAndLanguageOfItsComments) {
  // Vorbis (serial 1), whose comment packet spans two pages; Opus (serial 2) with its own title and
  // language, and a comment whose length runs past the packet (it ends the reading, the comments
  // before it stay); a Kate stream (serial 3) that names its language in its first header; OGM
  // text (serial 4).
  const Blob vorbisComments = Concat({{0x03, 'v', 'o', 'r', 'b', 'i', 's'},
                                      Comments({"TITLE=Album opener", "ARTIST=\xC3\x84rztin", "TRACKNUMBER=4", "LANGUAGE=ger",
                                                "METADATA_BLOCK_PICTURE=AAAA", "COMMENT=" + std::string(600, 'c')})});
  const size_t split = 255 * 2;
  const Blob first(vorbisComments.begin(), vorbisComments.begin() + split);
  const Blob rest(vorbisComments.begin() + split, vorbisComments.end());
  Blob restLacing(rest.size() / 255, 255);
  restLacing.push_back(uint8_t(rest.size() % 255));
  Bytes opusTags;
  opusTags.text("OpusTags").append(Comments({"LANGUAGE=eng", "TITLE=Commentary"}));
  Blob opusPacket = opusTags.data();
  opusPacket[8 + 4 + 6] = 3;  // three comments announced: the third's length runs past the packet
  opusPacket.insert(opusPacket.end(), {0xF0, 0xFF, 0xFF, 0xFF, 'A', 'L', 'B', 'U', 'M', '=', 'x'});
  Bytes kate;
  kate.u8(0x80).text("kate").zeros(3).zeros(24).text("fin").zeros(13).zeros(16);
  const Blob file = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 8000)), Page(kBos, 0, 2, OpusHead(2, 312)),
                            Page(kBos, 0, 3, kate.data()), Page(kBos, 0, 4, OgmText()), RawPage(0, 1, {255, 255}, first),
                            Page(0, 0, 2, opusPacket), RawPage(0x01, 1, restLacing, rest), Page(0, 44100, 1, DataPacket(9))});
  ASSERT_EQ(RunOn(GetOggInfo, file), ReadFailure::kNone);
  const StreamList& list = last.streams;
  ASSERT_EQ(list.streams.size(), 4u);
  EXPECT_EQ(list.streams[0].codec, "vorbis");
  EXPECT_EQ(list.streams[0].language, "ger");
  EXPECT_EQ(list.streams[0].title, "Album opener");
  EXPECT_EQ(list.Tag("title"), "Album opener");
  EXPECT_EQ(list.Tag("artist"), "\xC3\x84rztin");
  EXPECT_EQ(list.Tag("track"), "4");
  EXPECT_EQ(list.Tag("comment"), std::string(600, 'c'));
  EXPECT_TRUE(list.coverArt);
  EXPECT_EQ(list.streams[1].codec, "opus");
  EXPECT_EQ(list.streams[1].language, "eng");
  EXPECT_EQ(list.streams[1].title, "Commentary");
  EXPECT_EQ(list.Tag("album"), "");
  EXPECT_EQ(list.streams[2].kind, MediaKind::Subtitle);
  EXPECT_EQ(list.streams[2].codec, "kate");
  EXPECT_EQ(list.streams[2].language, "fin");
  EXPECT_EQ(list.streams[3].codec, "text");

  // Comments past the first 16 KiB (a picture in front), read from the head window.
  const Blob bigComments = Concat({{0x03, 'v', 'o', 'r', 'b', 'i', 's'},
                                   Comments({"METADATA_BLOCK_PICTURE=" + std::string(20000, 'p'), "ARTIST=After"})});
  ASSERT_EQ(RunOn(GetOggInfo, Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 8000)), Page(0, 0, 1, bigComments),
                                      Page(0, 44100, 1, DataPacket(9))})),
            ReadFailure::kNone);
  EXPECT_EQ(last.streams.Tag("artist"), "After");
  EXPECT_TRUE(last.streams.coverArt);

  // The comment packet cut off by the end of the head's pages: the comments it holds whole count.
  const Blob cut = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 8000)), RawPage(0, 1, {255, 255}, first)});
  ASSERT_EQ(RunOn(GetOggInfo, Concat({cut, Page(0, 44100, 1, DataPacket(9))})), ReadFailure::kNone);
  ASSERT_EQ(last.streams.streams.size(), 1u);
  EXPECT_EQ(last.streams.streams[0].language, "ger");
  EXPECT_EQ(last.streams.Tag("comment"), "");
}

TEST_F(OggReaderTest, TailPagesMustBeTrusted) {
  const Blob head = Page(kBos, 0, 1, VorbisId(2, 44100, 128000));
  Blob badCrc = Page(0, 44100 * 50, 1, DataPacket(20));
  badCrc[30] ^= 1;
  Blob cut = Page(0, 44100 * 70, 1, DataPacket(200));
  cut.resize(cut.size() - 100);
  Blob falsePage = Bytes().text("OggS").u8(0).u8(0).u64(44100 * 90).u32(1).zeros(40).data();
  struct Case {
    const char* name;
    std::vector<Blob> end;
    uint32_t duration;
  };
  const std::vector<Case> cases = {
      {"a page with a checksum error", {Page(0, 44100 * 10, 1, DataPacket(9)), badCrc}, 10},
      {"a page cut short by the end", {Page(0, 44100 * 10, 1, DataPacket(9)), cut}, 70},
      {"a capture pattern inside a packet", {Page(0, 44100 * 10, 1, Concat({DataPacket(9), falsePage}))}, 10},
      {"a stream that never ends", {Page(0, 44100 * 10, 1, DataPacket(9)), Page(0, ~uint64_t{0} - 1, 1, DataPacket(9))},
       UINT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Blob> parts = {head};
    parts.insert(parts.end(), c.end.begin(), c.end.end());
    ASSERT_EQ(RunOn(GetOggInfo, Concat(parts)), ReadFailure::kNone);
    EXPECT_EQ(info.duration, c.duration);
  }
}

// Bytes read: a head and a tail window, for a short file and one 100 times longer alike.
TEST_F(OggReaderTest, ReadsDoNotGrowWithTheFile) {
  const Blob head = Page(kBos, 0, 1, OpusHead(2, 312));
  std::vector<Blob> shortPages = {head}, longPages = {head};
  for (int i = 0; i < 10; ++i) shortPages.push_back(Page(0, 48000 * i, 1, DataPacket(4000)));
  for (int i = 0; i < 1000; ++i) longPages.push_back(Page(0, 48000 * i, 1, DataPacket(4000)));
  ASSERT_EQ(RunOn(GetOggInfo, Concat(shortPages)), ReadFailure::kNone);
  const ReadCount shortFile = last.reads;
  ASSERT_EQ(RunOn(GetOggInfo, Concat(longPages)), ReadFailure::kNone);
  RecordProperty("short_bytes", std::to_string(shortFile.bytes) + " in " + std::to_string(shortFile.calls));
  RecordProperty("long_bytes", std::to_string(last.reads.bytes) + " in " + std::to_string(last.reads.calls));
  EXPECT_EQ(info.duration, 999u);
  EXPECT_EQ(last.reads.calls, shortFile.calls + 1);  // the tail lies beyond the head window now
  EXPECT_LE(last.reads.bytes, shortFile.bytes + 16384 + 256 * 1024);
}

TEST_F(OggReaderTest, FailsOnFilesItCannotRead) {
  ExpectEmptyFileFails(GetOggInfo);
}

// Files written by ffmpeg 5.1 and ogmmerge 1.5 (tests/fixtures/PROVENANCE.md); the values are the
// ones ffprobe reports.
TEST_F(OggReaderTest, FilesWrittenByOtherMuxers) {
  struct Audio {
    uint16_t tag, channels;
    uint32_t sampleRate, byteRate;
  };
  struct Case {
    const char* file;
    const char* fourcc;
    uint32_t frameRateMilli;
    std::vector<Audio> audio;
    uint32_t duration;
  };
  const std::vector<Case> cases = {
      {"ogg/vorbis.ogg", "", 0, {{0x674F, 2, 44100, 8000}}, 5},
      {"ogg/theora_vorbis.ogv", "theo", 25000, {{0x674F, 1, 22050, 3000}}, 2},
      {"ogg/theora.ogv", "theo", 24000, {}, 3},
      {"ogg/opus.opus", "", 0, {{0x704F, 2, 48000, 0}}, 2},
      {"ogg/speex.spx", "", 0, {{0xA109, 1, 16000, 3475}}, 2},
      {"ogg/flac.oga", "", 0, {{0xF1AC, 1, 22050, 0}}, 2},
      // ogmmerge's MP3 granules count 1152 samples a frame: ffprobe, too, says 4.127 s.
      {"ogm/xvid_mp3_srt.ogm", "XVID", 23976, {{0x55, 1, 22050, 4000}}, 4},
      {"ogm/dx50_vorbis.ogm", "DX50", 25000, {{0x674F, 2, 44100, 8000}}, 2},
      {"ogm/dx50_ac3_vorbis.ogm", "DX50", 25000, {{0x2000, 2, 48000, 8000}, {0x674F, 2, 44100, 8000}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(RunOnPath(GetOggInfo, test::FixturePath(c.file)), ReadFailure::kNone);
    EXPECT_EQ(GetText(info.videoFourCC), c.fourcc);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli);
    if (*c.fourcc) {
      EXPECT_EQ(info.width, 96);
      EXPECT_EQ(info.height, 64);
    }
    ASSERT_EQ(info.audioCount, c.audio.size());
    for (size_t i = 0; i < c.audio.size(); ++i) {
      EXPECT_EQ(info.audio[i].formatTag, c.audio[i].tag);
      EXPECT_EQ(info.audio[i].channels, c.audio[i].channels);
      EXPECT_EQ(info.audio[i].sampleRate, c.audio[i].sampleRate);
      EXPECT_EQ(info.audio[i].byteRate, c.audio[i].byteRate);
    }
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_TRUE(Notes().empty());
  }
}

// Real-world files from the shared samples (skipped when absent); values as ffprobe reports them, the
// play time rounded. ffprobe cannot read the two exiftool files.
TEST_F(OggReaderTest, PublicSamples) {
  struct Case {
    const char* file;
    uint16_t audioCount;
    uint32_t sampleRate;
    uint16_t channels;
    uint32_t byteRate, duration;
  };
  const std::vector<Case> cases = {
      {"androidx-media__bear_vorbis.ogg", 1, 48000, 2, 14000, 3},
      {"mutagen__multipagecomment.ogg", 1, 44100, 2, 14000, 4},
      {"mutagen__multipage-setup.ogg", 1, 44100, 2, 20000, 4},
      {"mutagen__empty.ogg", 1, 44100, 2, 14000, 4},
      {"exiftool__Vorbis.ogg", 1, 22050, 2, 4000, 4},  // its headers and last granule, read by hand
      {"androidx-media__bbb_6ch_8kHz_opus.ogg", 1, 48000, 6, 0, 3},
      {"androidx-media__bear.opus", 1, 48000, 2, 0, 3},
      {"mutagen__example.opus", 1, 48000, 1, 0, 11},  // a pre-skip of 65535 samples, which ffprobe keeps
      {"androidx-media__bear_flac.ogg", 1, 48000, 2, 0, 3},
      {"exiftool__FLAC.ogg", 1, 8000, 2, 0, 0},  // its STREAMINFO read by hand; no page after the headers
      {"mutagen__empty.spx", 1, 44100, 2, 0, 4},
      {"mutagen__multiplexed.spx", 1, 44100, 2, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = test::PublicSample(c.file);
    if (path.empty()) GTEST_SKIP() << "public samples not present";
    EXPECT_EQ(RunOnPath(GetOggInfo, path), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, c.audioCount);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].byteRate, c.byteRate);
    EXPECT_EQ(info.duration, c.duration);
  }
  EXPECT_TRUE(Notes().empty());
}

// Chained files: links one after another, each beginning its own streams (a new serial, or the same
// one again when a file is appended to itself) with granule positions from zero. The play time is
// the sum of the links.
TEST_F(OggReaderTest, ChainedFilesPlayForAllTheirLinks) {
  const Blob vorbisLink = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 128000)), Page(0, 0, 1, DataPacket(30)),
                                  Page(kEos, 44100 * 3, 1, DataPacket(300))});
  const Blob opusLink = Concat({Page(kBos, 0, 7, OpusHead(1, 312)), Page(0, 0, 7, DataPacket(30)),
                                Page(kEos, 48000 * 4 + 312, 7, DataPacket(300))});
  // The first link longer than the end block: its last page before the second link still ends it.
  const Blob longVorbisLink = Concat({Page(kBos, 0, 1, VorbisId(2, 44100, 128000)), Page(0, 44100 * 30, 1, DataPacket(60000)),
                                      Page(0, 44100 * 59, 1, DataPacket(60000)), Page(kEos, 44100 * 60, 1, DataPacket(300))});
  const struct {
    const char* name;
    Blob file;
    uint32_t duration;
  } cases[] = {
      {"Vorbis then Opus, all in the end block", Concat({vorbisLink, opusLink}), 7},
      {"a link appended to itself", Concat({opusLink, opusLink, opusLink}), 12},
      {"a long first link", Concat({longVorbisLink, opusLink}), 64},
      {"no chain: one link", vorbisLink, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetOggInfo, c.file), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);  // the streams of the first link
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_EQ(info.audio[0].duration, c.duration);
    EXPECT_EQ(info.durationMilli, uint64_t{c.duration} * 1000);
  }
}

}  // namespace
}  // namespace mv
