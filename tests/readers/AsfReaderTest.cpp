#include <string>
#include <vector>

#include "text/TextField.h"
#include "readers/AsfReader.h"
#include "readers/Guid.h"
#include "readers/ReaderTest.h"

namespace mv {
namespace {

using test::Bytes;
using test::Concat;
using Blob = std::vector<uint8_t>;

// The stored bytes of the Header Object GUID, as every ASF file begins.
static_assert(GuidFromString("{75B22630-668E-11CF-A6D9-00AA0062CE6C}") ==
              Guid{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
static_assert(GuidFromString("{298ae614-2622-4c17-b935-dae07ee9289c}") ==
              GuidFromString("{298AE614-2622-4C17-B935-DAE07EE9289C}"));

constexpr Guid kHeader = GuidFromString("{75B22630-668E-11CF-A6D9-00AA0062CE6C}");
constexpr Guid kData = GuidFromString("{75B22636-668E-11CF-A6D9-00AA0062CE6C}");
constexpr Guid kFileProperties = GuidFromString("{8CABDCA1-A947-11CF-8EE4-00C00C205365}");
constexpr Guid kStreamProperties = GuidFromString("{B7DC0791-A9B7-11CF-8EE6-00C00C205365}");
constexpr Guid kHeaderExtension = GuidFromString("{5FBF03B5-A92E-11CF-8EE3-00C00C205365}");
constexpr Guid kCodecList = GuidFromString("{86D15240-311D-11D0-A3A4-00A0C90348F6}");
constexpr Guid kStreamBitrates = GuidFromString("{7BF875CE-468D-11D1-8D82-006097C9A2B2}");
constexpr Guid kContentEncryption = GuidFromString("{2211B3FB-BD23-11D2-B4B7-00A0C955FC6E}");
constexpr Guid kExtendedContentEncryption = GuidFromString("{298AE614-2622-4C17-B935-DAE07EE9289C}");
constexpr Guid kAudioMedia = GuidFromString("{F8699E40-5B4D-11CF-A8FD-00805F5C442B}");
constexpr Guid kVideoMedia = GuidFromString("{BC19EFC0-5B4D-11CF-A8FD-00805F5C442B}");

// ---- ASF object writer ----

Bytes& PutGuid(Bytes& b, const Guid& g) { return b.append(Blob(g.begin(), g.end())); }

Blob Object(const Guid& g, const Blob& body, uint64_t sizeOverride = 0) {
  Bytes b;
  PutGuid(b, g).u64(sizeOverride ? sizeOverride : 24 + body.size()).append(body);
  return b.data();
}

// The Header Object around objects; its size counts them all unless given.
Blob Header(const std::vector<Blob>& objects, uint64_t sizeOverride = 0) {
  Bytes body;
  body.u32(uint32_t(objects.size())).u8(1).u8(2);
  for (const auto& o : objects) body.append(o);
  return Object(kHeader, body.data(), sizeOverride);
}

Blob FileProperties(uint64_t fileSize, uint64_t packets, uint64_t sendDuration100ns, uint32_t maxBitrate) {
  return Object(kFileProperties, Bytes()
                                     .zeros(16)  // file id
                                     .u64(fileSize)
                                     .u64(0)  // creation date
                                     .u64(packets)
                                     .u64(sendDuration100ns + 30'000'000)  // play duration (with preroll)
                                     .u64(sendDuration100ns)
                                     .u64(3000)  // preroll, ms
                                     .u32(2)     // flags
                                     .u32(3200)
                                     .u32(3200)
                                     .u32(maxBitrate));
}

Blob StreamProperties(const Guid& type, uint16_t streamNumber, const Blob& typeData) {
  Bytes b;
  PutGuid(b, type).zeros(16).u64(0).u32(uint32_t(typeData.size())).u32(0).u16(streamNumber).u32(0).append(typeData);
  return Object(kStreamProperties, b.data());
}

Blob AudioStream(uint16_t streamNumber, uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avgBytes) {
  return StreamProperties(kAudioMedia, streamNumber,
                          Bytes().u16(tag).u16(channels).u32(rate).u32(avgBytes).u16(1).u16(16).u16(0));
}

Blob VideoStream(uint16_t streamNumber, uint32_t width, uint32_t height, const std::string& fourcc) {
  Bytes bitmap;
  bitmap.u32(40).u32(width).u32(height).u16(1).u16(24).text(fourcc).zeros(20);
  return StreamProperties(kVideoMedia, streamNumber,
                          Bytes().u32(width).u32(height).u8(2).u16(40).append(bitmap.data()));
}

struct CodecEntry {
  uint16_t type;  // 1 video, 2 audio, 0xFFFF unknown
  std::u16string name;
  Blob info;
};

Bytes& PutUtf16(Bytes& b, const std::u16string& s) {
  b.u16(uint32_t(s.size() + 1));
  for (char16_t c : s) b.u16(c);
  return b.u16(0);
}

Blob CodecList(const std::vector<CodecEntry>& entries) {
  Bytes b;
  b.zeros(16).u32(uint32_t(entries.size()));
  for (const auto& e : entries) {
    b.u16(e.type);
    PutUtf16(b, e.name);
    PutUtf16(b, u"a description");
    b.u16(uint32_t(e.info.size())).append(e.info);
  }
  return Object(kCodecList, b.data());
}

Blob Bitrates(const std::vector<std::pair<uint16_t, uint32_t>>& records) {
  Bytes b;
  b.u16(uint32_t(records.size()));
  for (auto [stream, bitsPerSecond] : records) b.u16(stream).u32(bitsPerSecond);
  return Object(kStreamBitrates, b.data());
}

constexpr Guid kExtendedStreamProperties = GuidFromString("{14E6A5CB-C672-4332-8399-A96952065B5A}");

Blob ExtendedStreamProperties(uint16_t streamNumber, uint64_t averageTimePerFrame) {
  return Object(kExtendedStreamProperties,
                Bytes().zeros(48).u16(streamNumber).u16(0).u64(averageTimePerFrame).u16(0).u16(0).data());
}

Blob HeaderExtension(const std::vector<Blob>& objects) {
  Bytes data;
  for (const auto& o : objects) data.append(o);
  return Object(kHeaderExtension, Bytes().zeros(16).u16(6).u32(uint32_t(data.data().size())).append(data.data()).data());
}

Blob DataObject() { return Object(kData, Bytes().zeros(16).u64(0).u8(1).u8(1)); }

class AsfReaderTest : public test::ReaderTest {};

TEST_F(AsfReaderTest, ReadsFilePropertiesStreamsAndCodecNames) {
  const Blob header = Header({
      FileProperties(123456, 77, 35'999'999, 800'000),
      Object(kHeaderExtension, Bytes().zeros(22)),
      VideoStream(1, 320, 240, "WMV3"),
      AudioStream(2, 0x161, 2, 44100, 16000),
      CodecList({{1, u"Windows Media Video 9", {}}, {2, u"Windows Media Audio 9.2", {}}}),
  });
  ASSERT_EQ(RunOn(GetAsfInfo, Concat({header, DataObject()})), ReadFailure::kNone);
  EXPECT_EQ(info.headerSize, header.size());
  EXPECT_EQ(info.calcSize, 123456u);
  EXPECT_EQ(info.frameCount, 0u);  // 77 is the count of data packets, not of frames
  EXPECT_EQ(info.frameRateMilli, 0u);  // no extended stream properties: the header has no rate
  EXPECT_EQ(info.duration, 3u);  // play duration less the preroll: 3.5999999 s, truncated
  EXPECT_EQ(info.durationMilli, 3600u);  // in milliseconds, rounded
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  EXPECT_EQ(GetText(info.videoFourCC), "WMV3");
  EXPECT_EQ(GetText(info.videoCodecName), "Windows Media Video 9");
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.audio[0].formatTag, 0x161);
  EXPECT_EQ(info.audio[0].channels, 2);
  EXPECT_EQ(info.audio[0].sampleRate, 44100u);
  EXPECT_EQ(info.audio[0].byteRate, 16000u);
  EXPECT_EQ(GetText(info.audio[0].codecName), "Windows Media Audio 9.2");
  EXPECT_EQ(info.drm, 0);
  EXPECT_EQ(info.videoByteRate, 100'000u - 16000u);  // no bitrate object: maximum less the audio
}

TEST_F(AsfReaderTest, FrameRateFromTheVideoStreamsAverageTimePerFrame) {
  struct Case {
    uint64_t averageTimePerFrame;  // 100 ns
    uint32_t frameRateMilli;
  } cases[] = {{400'000, 25'000}, {333'667, 29'970}, {417'083, 23'976}, {0, 0}};
  for (const Case& c : cases) {
    info = {};
    const Blob header = Header({
        FileProperties(0, 5, 20'000'000, 0),
        HeaderExtension({ExtendedStreamProperties(1, 10'000),  // the audio stream's: not a frame rate
                         ExtendedStreamProperties(2, c.averageTimePerFrame)}),
        AudioStream(1, 0x161, 2, 44100, 16000),
        VideoStream(2, 320, 240, "WMV3"),
    });
    ASSERT_EQ(RunOn(GetAsfInfo, Concat({header, DataObject()})), ReadFailure::kNone);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli) << c.averageTimePerFrame;
  }
  // A sub-object that overruns the extension's data ends the extension's walk, not the header's.
  info = {};
  Blob broken = HeaderExtension({ExtendedStreamProperties(1, 400'000)});
  broken[24 + 16 + 2 + 4 + 16] = 0xF0;  // the sub-object's size
  ASSERT_EQ(RunOn(GetAsfInfo, Concat({Header({broken, VideoStream(1, 320, 240, "WMV3")}), DataObject()})), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 0u);
  EXPECT_EQ(info.width, 320);
}

// One payload of a data packet: a whole object (replicated data: its size and presentation time), a
// later fragment of one (offset above 0), or compressed (sub-payloads of whole objects, the first at
// time, each next one step later).
struct Payload {
  uint8_t stream;
  uint32_t time;
  uint32_t offset = 0;
  int compressedObjects = 0;
  uint8_t step = 0;
};

// A data packet of 3,200 bytes (the file properties' packet size): error correction data, then
// several payloads with byte-sized replicated data lengths, dword offsets and word payload lengths.
Blob DataPacket(const std::vector<Payload>& payloads) {
  Bytes body;
  for (const Payload& p : payloads) {
    body.u8(p.stream).u8(7).u32(p.compressedObjects ? p.time : p.offset);
    if (p.compressedObjects) {
      body.u8(1).u8(p.step).u16(uint16_t(p.compressedObjects * 5));
      for (int i = 0; i < p.compressedObjects; ++i) body.u8(4).u32(0);
    } else {
      body.u8(8).u32(100).u32(p.time).u16(20).zeros(20);
    }
  }
  Bytes b;
  b.u8(0x82).u8(0).u8(0);                    // error correction: two bytes
  b.u8(0x11).u8(0x5D);                       // several payloads, word padding; property length types
  const size_t fixed = 5 + 2 + 4 + 2 + 1;    // through the payload flags
  b.u16(uint16_t(3200 - fixed - body.data().size())).u32(0).u16(0);
  b.u8(uint8_t(0x80 | payloads.size())).append(body.data());
  Blob packet = b.data();
  packet.resize(3200, 0);
  return packet;
}

TEST_F(AsfReaderTest, FrameRateFromThePresentationTimesInTheDataPackets) {
  const Blob header = Header({FileProperties(0, 5, 20'000'000, 0), AudioStream(1, 0x161, 2, 44100, 16000),
                              VideoStream(2, 320, 240, "WMV3")});
  auto file = [&](const std::vector<std::vector<Payload>>& packets) {
    Blob f = Concat({header, DataObject()});
    for (const auto& p : packets) f = Concat({f, DataPacket(p)});
    return f;
  };
  const struct {
    const char* name;
    std::vector<std::vector<Payload>> packets;
    uint32_t frameRateMilli;
  } cases[] = {
      {"25 fps, audio between, a frame's second fragment",
       {{{1, 3000}, {2, 3000}, {2, 3040}}, {{2, 3040, 100}, {2, 3080}, {1, 3046}}, {{2, 3120}, {2, 3160}}}, 25000},
      {"B-frames stored before the frames they follow", {{{2, 0}, {2, 120}, {2, 40}, {2, 80}}, {{2, 240}, {2, 160}, {2, 200}}}, 25000},
      {"NTSC in milliseconds, a dropped frame", {{{2, 0}, {2, 33}, {2, 67}, {2, 133}}, {{2, 167}, {2, 200}, {2, 234}, {2, 267}}}, 29970},
      {"compressed payloads", {{{2, 1000, 0, 3, 40}, {1, 1000}}, {{2, 1120, 0, 4, 40}}}, 25000},
      {"only the audio stream's times", {{{1, 0}, {1, 40}, {1, 80}, {1, 120}}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetAsfInfo, file(c.packets)), ReadFailure::kNone);
    EXPECT_EQ(info.frameRateMilli, c.frameRateMilli);
  }
  // A packet whose padding is larger than the packet ends the walk there: the times before it stand.
  Blob broken = DataPacket({{2, 80}, {2, 120}});
  broken[5] = 0xFF, broken[6] = 0xFF;
  ASSERT_EQ(RunOn(GetAsfInfo, Concat({file({{{2, 0}, {2, 40}}}), broken, DataPacket({{2, 160}, {2, 200}})})), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 0u);  // two times only
  ASSERT_EQ(RunOn(GetAsfInfo, Concat({file({{{2, 0}, {2, 40}, {2, 80}}}), broken})), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 25000u);
}

TEST_F(AsfReaderTest, DurationIsThePlayDurationLessThePreroll) {
  auto withTimes = [](uint64_t play100ns, uint64_t prerollMs) {
    Blob props = FileProperties(0, 1, 0, 0);
    for (int i = 0; i < 8; ++i) {
      props[24 + 40 + i] = uint8_t(play100ns >> (8 * i));
      props[24 + 56 + i] = uint8_t(prerollMs >> (8 * i));
    }
    return Concat({Header({props}), DataObject()});
  };
  struct Case {
    uint64_t play100ns, prerollMs;
    uint32_t duration;
  } cases[] = {{971'000'000, 3000, 94}, {57'000'000, 2000, 3}, {10'000'000, 3000, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    info = {};
    ASSERT_EQ(RunOn(GetAsfInfo, withTimes(c.play100ns, c.prerollMs)), ReadFailure::kNone);
    EXPECT_EQ(info.duration, c.duration) << c.play100ns;
  }
}

TEST_F(AsfReaderTest, CodecListEntries) {
  // The 4 bytes of a video entry's information replace the bitmap's FourCC; audio entries fill the
  // slots in their order, unknown-type entries count as audio; names are converted and cut to the field.
  const std::u16string longName = u"A codec name of well over forty characters, cut to fit";
  ASSERT_EQ(RunOn(GetAsfInfo, Header({
                                  VideoStream(1, 64, 48, "BMP1"),
                                  CodecList({{2, u"Audio \u00e9\U0001F3B5", {}},
                                             {1, u"Video", {'W', 'M', 'V', '2'}},
                                             {0xFFFF, longName, {1, 2, 3}},
                                             {2, u"third", {}},
                                             {2, u"fourth is dropped", {}}}),
                              })), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "WMV2");
  EXPECT_EQ(GetText(info.videoCodecName), "Video");
  EXPECT_EQ(GetText(info.audio[0].codecName), "Audio \u00e9\U0001F3B5");
  EXPECT_EQ(GetText(info.audio[1].codecName), "A codec name of well over forty charact");  // 39 bytes
  EXPECT_EQ(GetText(info.audio[2].codecName), "third");

  // Information of another length leaves the bitmap's FourCC; a lone surrogate becomes U+FFFD.
  ASSERT_EQ(RunOn(GetAsfInfo, Header({VideoStream(1, 64, 48, "BMP1"),
                                      CodecList({{1, std::u16string(u"X") + char16_t(0xD800), {1, 2, 3, 4, 5}}})})), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "BMP1");
  EXPECT_EQ(GetText(info.videoCodecName), "X\uFFFD");
}

struct BitrateCase {
  const char* name;
  std::vector<Blob> objects;
  uint32_t videoByteRate;
  std::vector<uint32_t> audioByteRates;
};

TEST_F(AsfReaderTest, ByteRatesAfterTheWalk) {
  const std::vector<BitrateCase> cases = {
      {"audio on stream 1, video on 2, both with records",
       {AudioStream(1, 0x161, 2, 44100, 9999), VideoStream(2, 64, 48, "WMV2"), Bitrates({{1, 64000}, {2, 400000}})},
       50000,
       {8000}},
      {"records before the streams they describe",
       {Bitrates({{1, 400000}, {2, 64000}}), VideoStream(1, 64, 48, "WMV2"), AudioStream(2, 0x161, 2, 44100, 9999)},
       50000,
       {8000}},
      {"records for streams 1 and 3 only: stream 1's rate is used, the gap at 2 stops the rest",
       {VideoStream(1, 64, 48, "WMV2"), AudioStream(2, 0x161, 2, 44100, 4000), AudioStream(3, 0x161, 2, 44100, 5000),
        Bitrates({{1, 400000}, {3, 96000}})},
       50000,
       {4000, 5000}},
      {"no bitrate object: video gets the maximum less the first audio stream",
       {FileProperties(0, 0, 0, 500000), VideoStream(1, 64, 48, "WMV2"), AudioStream(2, 0x161, 2, 44100, 4000)},
       62500 - 4000,
       {4000}},
      {"no bitrate object and no video: no video rate",
       {FileProperties(0, 0, 0, 500000), AudioStream(1, 0x161, 2, 44100, 4000)},
       0,
       {4000}},
      {"a maximum below the audio rate leaves the video rate unknown",
       {FileProperties(0, 0, 0, 8000), VideoStream(1, 64, 48, "WMV2"), AudioStream(2, 0x161, 2, 44100, 4000)},
       0,
       {4000}},
      {"stream numbers from 10 up are not recorded",
       {FileProperties(0, 0, 0, 80000), AudioStream(12, 0x161, 2, 44100, 4000), VideoStream(11, 64, 48, "WMV2"),
        Bitrates({{11, 400000}, {12, 64000}})},
       10000 - 4000,
       {4000}},
      {"a record for a stream without properties ends the assignment",
       {VideoStream(2, 64, 48, "WMV2"), Bitrates({{1, 64000}, {2, 400000}})},
       0,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunOn(GetAsfInfo, Header(c.objects)), ReadFailure::kNone);
    EXPECT_EQ(info.videoByteRate, c.videoByteRate);
    for (size_t i = 0; i < c.audioByteRates.size(); ++i) EXPECT_EQ(info.audio[i].byteRate, c.audioByteRates[i]);
  }
}

TEST_F(AsfReaderTest, EitherEncryptionObjectMarksDrm) {
  for (const Guid& g : {kContentEncryption, kExtendedContentEncryption}) {
    ASSERT_EQ(RunOn(GetAsfInfo, Header({Object(g, Bytes().zeros(12))})), ReadFailure::kNone);
    EXPECT_EQ(info.drm, 1);
  }
}

TEST_F(AsfReaderTest, CountsEveryAudioStreamButFillsThreeSlots) {
  ASSERT_EQ(RunOn(GetAsfInfo, Header({AudioStream(1, 0x160, 1, 8000, 1000), AudioStream(2, 0x161, 2, 16000, 2000),
                                      AudioStream(3, 0x162, 6, 48000, 3000), AudioStream(4, 0x163, 2, 96000, 4000)})), ReadFailure::kNone);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_EQ(info.audio[2].formatTag, 0x162);
  EXPECT_EQ(info.audio[2].channels, 6);
  EXPECT_EQ(GetText(info.videoFourCC), "");
  EXPECT_EQ(info.width, 0);
}

constexpr Guid kLanguageList = GuidFromString("{7C4346A9-EFE0-4BFC-B229-393EDE415C85}");
constexpr Guid kContentDescription = GuidFromString("{75B22633-668E-11CF-A6D9-00AA0062CE6C}");

// Extended stream properties with a language index and one stream name of nameBytes (its text
// as given, so that a length can lie).
Blob NamedStream(uint16_t streamNumber, uint16_t languageIndex, const std::u16string& name, uint16_t nameBytes) {
  Bytes b;
  b.zeros(48).u16(streamNumber).u16(languageIndex).u64(0).u16(1).u16(0).u16(0).u16(nameBytes);
  for (char16_t c : name) b.u16(c);
  return Object(kExtendedStreamProperties, b.data());
}

TEST_F(AsfReaderTest, StreamsWithTheirLanguagesAndNamesAndTheContentDescription) {
  Bytes languages;
  languages.u16(2).u8(6);  // lengths in bytes, the terminating NUL counted
  for (char16_t c : std::u16string(u"de\0", 3)) languages.u16(c);
  languages.u8(12);
  for (char16_t c : std::u16string(u"en-us\0", 6)) languages.u16(c);
  Bytes description;  // title and author; copyright says more bytes than the object holds
  description.u16(6).u16(4).u16(200).u16(0).u16(0);
  for (char16_t c : std::u16string(u"TitAu")) description.u16(c);
  const Blob file = Header({VideoStream(1, 320, 240, "WMV2"), AudioStream(2, 0x161, 2, 44100, 16000), AudioStream(3, 0x161, 1, 22050, 8000),
                            AudioStream(4, 0x161, 1, 22050, 8000), Object(kContentDescription, description.data()),
                            HeaderExtension({Object(kLanguageList, languages.data()), NamedStream(2, 0, u"Deutsch", 14),
                                             NamedStream(3, 1, u"Comments", 16), NamedStream(4, 7, u"Lies", 400)})});
  ASSERT_EQ(RunOn(GetAsfInfo, file), ReadFailure::kNone);
  const auto& streams = last.streams.streams;
  ASSERT_EQ(streams.size(), 4u);
  EXPECT_EQ(streams[0].kind, MediaKind::Video);
  EXPECT_EQ(streams[0].codec, "wmv2");
  EXPECT_EQ(streams[1].codec, "wmav2");
  EXPECT_EQ(streams[1].language, "de");
  EXPECT_EQ(streams[1].languageBcp47, "de");
  EXPECT_EQ(streams[1].title, "Deutsch");
  EXPECT_EQ(streams[2].language, "en-us");
  EXPECT_EQ(streams[2].title, "Comments");
  EXPECT_EQ(streams[2].channels, 1);
  EXPECT_EQ(streams[3].language, "");  // an index past the list
  EXPECT_EQ(streams[3].title, "");     // a name past the object
  EXPECT_EQ(last.streams.Tag("title"), "Tit");
  EXPECT_EQ(last.streams.Tag("artist"), "Au");
  EXPECT_EQ(last.streams.Tag("copyright"), "");
}

struct WalkEndCase {
  const char* name;
  Blob file;
  bool videoRead;  // the video stream after the fault was reached
};

TEST_F(AsfReaderTest, WalkEndsAtObjectsThatDoNotFitOrLie) {
  const Blob video = VideoStream(1, 64, 48, "WMV2");
  const Blob audio = AudioStream(2, 0x161, 2, 44100, 4000);
  Blob shortCodecName = CodecList({{2, u"name", {}}});
  shortCodecName[24 + 16 + 4 + 2] = 0xFF;  // the name length now runs past the object
  Blob truncatedVideo = video;
  truncatedVideo.resize(100);
  truncatedVideo[16] = 100;  // an object too short for the bitmap header it announces

  const std::vector<WalkEndCase> cases = {
      {"a header beyond the 16 KiB read", Header({audio, Object(kHeaderExtension, Blob(17000, 0)), video}), false},
      {"an object size of zero", Header({audio, Object(kHeaderExtension, {}, 0x100000000ull), video}), false},
      {"an object size smaller than its own header", Header({audio, Object(kHeaderExtension, Blob(8, 0), 16), video}),
       false},
      {"a codec name longer than its object", Header({audio, shortCodecName, video}), false},
      {"a stream properties object too short for its fields", Header({audio, truncatedVideo, video}), false},
      {"the data object", Header({audio, DataObject(), video}), false},
      {"the header's own size", Concat({Header({audio}), video}), false},
      {"nothing: the video is read", Header({audio, Object(kHeaderExtension, {}), video}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunOn(GetAsfInfo, c.file), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);  // what came before the fault stays
    EXPECT_EQ(info.width, c.videoRead ? 64 : 0);
  }
}

// A file cut inside its header: what the header held up to the cut is kept, and the read fails.
TEST_F(AsfReaderTest, AHeaderCutByTheFilesEndFailsAsTruncated) {
  Blob file = Header({AudioStream(2, 0x161, 2, 44100, 4000), VideoStream(1, 64, 48, "WMV2")});
  file.resize(file.size() - 10);
  EXPECT_EQ(RunOn(GetAsfInfo, file), ReadFailure::kTruncated);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_EQ(info.width, 0);
}

TEST_F(AsfReaderTest, FailsOnFilesItCannotReadOrThatAreNotAsf) {
  ExpectEmptyFileFails(GetAsfInfo);
  EXPECT_EQ(RunOn(GetAsfInfo, Bytes().text("RIFF").zeros(100)), ReadFailure::kNotThisFormat);
  EXPECT_EQ(Reason(), "generic reason");
  Blob headerOnlyGuid(kHeader.begin(), kHeader.end());
  EXPECT_EQ(RunOn(GetAsfInfo, headerOnlyGuid), ReadFailure::kNone);  // a header GUID and nothing more: nothing to take
  EXPECT_EQ(info.headerSize, 0u);
}

// Files written by ffmpeg 5.1 (tests/fixtures/PROVENANCE.md); expected values as ffprobe reports them.
struct RealFileCase {
  const char* file;
  const char* fourcc;
  int width, height;
  uint16_t audioTag;
  uint16_t channels;
  uint32_t sampleRate, audioByteRate;
  uint32_t duration;
};

TEST_F(AsfReaderTest, FilesWrittenByFfmpeg) {
  const std::vector<RealFileCase> cases = {
      {"asf/wmv2_wmav2.wmv", "WMV2", 160, 120, 0x161, 1, 22050, 4000, 1},
      {"asf/wmv1_wmav2.wmv", "WMV1", 176, 144, 0x161, 2, 44100, 6000, 1},
      {"asf/wmav2.wma", "", 0, 0, 0x161, 2, 44100, 8000, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(RunOnPath(GetAsfInfo, test::FixturePath(c.file)), ReadFailure::kNone);
    EXPECT_EQ(GetText(info.videoFourCC), c.fourcc);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, c.audioTag);
    EXPECT_EQ(info.audio[0].channels, c.channels);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].byteRate, c.audioByteRate);
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_EQ(info.calcSize, std::filesystem::file_size(test::FixturePath(c.file)));
  }
  // ffmpeg writes no average time per frame: the rates come from the data packets (ffprobe: 25, 15).
  ASSERT_EQ(RunOnPath(GetAsfInfo, test::FixturePath("asf/wmv2_wmav2.wmv")), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 25000u);
  ASSERT_EQ(RunOnPath(GetAsfInfo, test::FixturePath("asf/wmv1_wmav2.wmv")), ReadFailure::kNone);
  EXPECT_EQ(info.frameRateMilli, 15000u);
}

// Real-world files from the shared samples (skipped when that folder is absent). Expected values from
// ffprobe and from the files' own bitrate records (the WMV is a header without its data). Durations
// are play duration less preroll, truncated: ffprobe's 3.712 and 3.684 s give 3; it gives up on the
// WMV and reads 1.66 s for issue_29, whose header states 42.192 s with a preroll of 1.579 s.
TEST_F(AsfReaderTest, PublicSamples) {
  struct Case {
    const char* file;
    uint16_t audioTag;
    uint32_t sampleRate, audioByteRate, duration;
    const char* audioCodecName;
    const char* videoCodecName;
    uint32_t videoByteRate;
  };
  const std::vector<Case> cases = {
      {"exiftool__ASF.wmv", 0x161, 22050, 20546 / 8, 94, "Windows Media Audio 9.1", "Windows Media Video 9 Image v2",
       10064 / 8},
      {"mutagen__issue_29.wma", 0x161, 44100, 128639 / 8, 40, "Windows Media Audio 9.1", "", 0},
      {"mutagen__silence-1.wma", 0x161, 48000, 64685 / 8, 3, "Windows Media Audio 9.1", "", 0},
      {"mutagen__silence-2.wma", 0x162, 44100, 576894 / 8, 3, "Windows Media Audio 9.1 Professional", "", 0},
      {"mutagen__silence-3.wma", 0x163, 44100, 62187 / 8, 3, "Windows Media Audio 9.1 Lossless", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = test::PublicSample(c.file);
    if (path.empty()) GTEST_SKIP() << "public samples not present";
    ASSERT_EQ(RunOnPath(GetAsfInfo, path), ReadFailure::kNone);
    EXPECT_EQ(info.audioCount, 1);
    EXPECT_EQ(info.audio[0].formatTag, c.audioTag);
    EXPECT_EQ(info.audio[0].channels, 2);
    EXPECT_EQ(info.audio[0].sampleRate, c.sampleRate);
    EXPECT_EQ(info.audio[0].byteRate, c.audioByteRate);
    EXPECT_EQ(info.duration, c.duration);
    EXPECT_EQ(GetText(info.audio[0].codecName), c.audioCodecName);
    EXPECT_EQ(GetText(info.videoCodecName), c.videoCodecName);
    EXPECT_EQ(info.videoByteRate, c.videoByteRate);
  }
  // The WMV's video stream properties state 160x120 and FourCC WVP2 (ffprobe gives up on this file).
  ASSERT_EQ(RunOnPath(GetAsfInfo, test::PublicSample("exiftool__ASF.wmv")), ReadFailure::kNone);
  EXPECT_EQ(GetText(info.videoFourCC), "WVP2");
  EXPECT_EQ(info.width, 160);
  EXPECT_EQ(info.height, 120);
}

}  // namespace
}  // namespace mv
