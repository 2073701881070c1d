// GStreamer as the media framework, on small files made by ffmpeg (tests/fixtures/probe/).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "sys/linux/gst/GstByteBudget.h"
#include "sys/linux/gst/GstMediaFramework.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys {
namespace {

using namespace std::chrono_literals;

WidePath Fixture(const std::string& name) { return test::Wide(test::FixturePath("probe/" + name)); }

const RenderedStream* Find(const RenderResult& result, StreamKind kind) {
  const auto it = std::find_if(result.streams.begin(), result.streams.end(),
                               [kind](const RenderedStream& s) { return s.kind == kind; });
  return it == result.streams.end() ? nullptr : &*it;
}

const DiscoveredStream* Find(const DiscoverResult& result, StreamKind kind) {
  const auto it = std::find_if(result.streams.begin(), result.streams.end(),
                               [kind](const DiscoveredStream& s) { return s.kind == kind; });
  return it == result.streams.end() ? nullptr : &*it;
}

TEST(GstRender, DecodersOfPlayableFilesAreLinkedAndNamed) {
  GstMediaFramework media;
  const struct {
    const char* file;
    const char* fourCC;  // empty: no video
    bool audioDecoder;   // false: the audio is PCM and needs none
  } cases[] = {{"h264-aac.mp4", "H264", true}, {"vp8-vorbis.webm", "VP80", true},
               {"tone-22k-mono.mp3", "", true}, {"tone-8k-mono.wav", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RenderResult result = media.Render(Fixture(c.file), {});
    ASSERT_TRUE(result.rendered) << result.error;
    const RenderedStream* video = Find(result, StreamKind::Video);
    if (*c.fourCC) {
      ASSERT_NE(video, nullptr);
      EXPECT_TRUE(video->decoded);
      EXPECT_EQ(video->fourCC, c.fourCC);
      EXPECT_FALSE(video->decoderName.empty());
    } else {
      EXPECT_EQ(video, nullptr);
    }
    const RenderedStream* audio = Find(result, StreamKind::Audio);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->decoded);
    EXPECT_EQ(audio->decoderName.empty(), !c.audioDecoder) << audio->decoderName;
    EXPECT_EQ(audio->decoderFactory.empty(), !c.audioDecoder) << audio->decoderFactory;
  }
}

TEST(GstRender, StreamWithoutADecoderMakesThePlaybackPartial) {
  // Yamaha ADPCM (WAVE tag 0x0020): ffmpeg writes it, GStreamer has no decoder for it.
  const RenderResult result = GstMediaFramework().Render(Fixture("mpeg4-yamaha-adpcm.avi"), {});
  ASSERT_TRUE(result.rendered) << result.error;
  ASSERT_EQ(result.streams.size(), 2u);
  const RenderedStream* video = Find(result, StreamKind::Video);
  const RenderedStream* audio = Find(result, StreamKind::Audio);
  ASSERT_TRUE(video && audio);
  EXPECT_TRUE(video->decoded);
  EXPECT_EQ(video->fourCC, "MP4V");
  EXPECT_FALSE(audio->decoded);
  EXPECT_TRUE(audio->decoderName.empty());
}

TEST(GstRender, DisabledDecodersAreNotLinked) {
  RenderOptions options;
  std::vector<std::string> asked;
  options.skipDecoder = [&asked](std::string_view factory) {
    asked.emplace_back(factory);
    return factory.find("h264") != std::string_view::npos;
  };
  const RenderResult result = GstMediaFramework().Render(Fixture("h264-aac.mp4"), options);
  ASSERT_TRUE(result.rendered) << result.error;  // the audio still plays
  const RenderedStream* video = Find(result, StreamKind::Video);
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->decoded);
  EXPECT_EQ(video->fourCC, "H264");
  EXPECT_TRUE(Find(result, StreamKind::Audio)->decoded);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "avdec_h264"), asked.end());
}

TEST(GstRender, FilesThatDoNotPlayGiveTheFrameworksReason) {
  test::TempDir dir;
  std::string noise(4096, '\0');
  uint32_t x = 2463534242u;  // xorshift: the same "random" bytes on every run
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = char(x);
  }
  GstMediaFramework media;
  const RenderResult result = media.Render(test::Wide(dir.Write("noise.bin", noise)), {});
  EXPECT_FALSE(result.rendered);
  EXPECT_EQ(result.error, "Could not determine type of stream.");
  EXPECT_TRUE(result.streams.empty());

  // Refused before any pipeline exists: a FIFO would block it before the time limit applies.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  for (const char* name : {"fifo", "missing.mp4", ""}) {
    const RenderResult refused = media.Render(test::Wide(dir.path() / name), {});
    EXPECT_FALSE(refused.rendered) << name;
    EXPECT_FALSE(refused.error.empty()) << name;
    EXPECT_FALSE(media.Discover(test::Wide(dir.path() / name), 5s).ok) << name;
  }
}

// The type from the first bytes alone: a coding is a stream of its kind with its code, a container is
// named; a file of no media type, or none at all, is not identified.
TEST(GstIdentify, TypesFromTheFirstBytes) {
  GstMediaFramework media;
  const DiscoverResult mp3 = media.Identify(Fixture("tone-22k-mono.mp3"), 5s);
  ASSERT_TRUE(mp3.ok) << mp3.error;
  ASSERT_EQ(mp3.streams.size(), 1u);
  EXPECT_EQ(mp3.streams[0].kind, StreamKind::Audio);
  EXPECT_EQ(mp3.streams[0].formatTag, 0x55);
  for (const char* file : {"h264-aac.mp4", "vp8-vorbis.webm", "tone-8k-mono.wav"}) {
    SCOPED_TRACE(file);
    const DiscoverResult container = media.Identify(Fixture(file), 5s);
    ASSERT_TRUE(container.ok) << container.error;
    ASSERT_EQ(container.streams.size(), 1u);
    EXPECT_EQ(container.streams[0].kind, StreamKind::Other);
    EXPECT_FALSE(container.streams[0].codingName.empty());
    EXPECT_EQ(container.streams[0].lengthSeconds, 0);
  }
  test::TempDir dir;
  // Behind an ID3v2 tag larger than the bytes first read: the type of what follows the tag.
  std::ifstream wav(test::FixturePath("probe/tone-8k-mono.wav"), std::ios::binary);
  std::string tagged = std::string("ID3\x03\x00\x00\x00\x14\x00\x00", 10) + std::string(0x14 << 14, '\0');
  tagged.append(std::istreambuf_iterator<char>(wav), std::istreambuf_iterator<char>());
  const DiscoverResult behindTag = media.Identify(test::Wide(dir.Write("tagged.wav", tagged)), 5s);
  ASSERT_TRUE(behindTag.ok) << behindTag.error;
  EXPECT_EQ(behindTag.streams.at(0).kind, StreamKind::Other);
  const DiscoverResult text = media.Identify(test::Wide(dir.Write("notes.txt", std::string("plain words\n", 12))), 5s);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.error, "The media framework does not recognise this file's type");
  EXPECT_FALSE(media.Identify(test::Wide(dir.Write("empty.bin", std::string())), 5s).ok);
  EXPECT_FALSE(media.Identify(test::Wide(dir.path() / "missing.mp4"), 5s).ok);
}

TEST(GstRender, AFileTheDemuxerGivesUpOnFailsWithoutWaitingForTheTimeLimit) {
  // The demuxer's error on a cut MP4 (no movie header) is sometimes swallowed inside the decoding
  // bin, which then waits for nothing: each try must end as a failure, never as a time-out.
  RenderOptions options;
  options.timeout = 3s;
  GstMediaFramework media;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const RenderResult result = media.Render(Fixture("cut-h264-aac.mp4"), options);
    EXPECT_FALSE(result.rendered);
    EXPECT_EQ(result.error.find("within"), std::string::npos) << "attempt " << attempt << ": " << result.error;
  }
}

TEST(GstRender, APipelineThatIsNotReadyInTimeCountsAsNotPlayable) {
  RenderOptions options;
  options.timeout = 0ms;
  const RenderResult result = GstMediaFramework().Render(Fixture("h264-aac.mp4"), options);
  EXPECT_FALSE(result.rendered);
  EXPECT_NE(result.error.find("within 0.0 seconds"), std::string::npos) << result.error;
}

TEST(GstDiscover, StreamsOfEachFormat) {
  GstMediaFramework media;
  const DiscoverResult mp4 = media.Discover(Fixture("h264-aac.mp4"), 5s);
  ASSERT_TRUE(mp4.ok) << mp4.error;
  const DiscoveredStream* video = Find(mp4, StreamKind::Video);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->width, 64);
  EXPECT_EQ(video->height, 48);
  EXPECT_EQ(video->frameRateNum * 1000 / std::max(video->frameRateDen, 1u), 10000u);
  EXPECT_NEAR(video->lengthSeconds, 1.0, 0.1);
  // The coding is named whether or not a decoder is installed: four characters, and GStreamer's words.
  EXPECT_EQ(video->fourCC, "H264");
  EXPECT_NE(video->codingName.find("H.264"), std::string::npos) << video->codingName;
  EXPECT_EQ(Find(mp4, StreamKind::Audio)->formatTag, 0x00FF);  // AAC
  EXPECT_NE(Find(mp4, StreamKind::Audio)->codingName.find("AAC"), std::string::npos);

  const struct {
    const char* file;
    uint16_t tag;
    uint32_t rate;
    uint16_t channels;
    uint32_t byteRate;  // 0: not stated by the file
  } audio[] = {{"tone-22k-mono.mp3", 0x0055, 22050, 1, 0},
               {"tone-8k-mono.wav", 0x0001, 8000, 1, 16000},
               {"vp8-vorbis.webm", 0x674F, 8000, 1, 0},
               {"mpeg4-yamaha-adpcm.avi", 0x0020, 0, 0, 0}};  // undecodable: only its tag is known
  for (const auto& c : audio) {
    SCOPED_TRACE(c.file);
    const DiscoverResult result = media.Discover(Fixture(c.file), 5s);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(std::count_if(result.streams.begin(), result.streams.end(),
                            [](const DiscoveredStream& s) { return s.kind == StreamKind::Audio; }),
              1);
    const DiscoveredStream* a = Find(result, StreamKind::Audio);
    EXPECT_EQ(a->formatTag, c.tag);
    EXPECT_EQ(a->sampleRate, c.rate);
    EXPECT_EQ(a->channels, c.channels);
    if (c.byteRate) {
      EXPECT_EQ(a->byteRate, c.byteRate);
    }
    EXPECT_GE(a->lengthSeconds, 1.0);
  }
}

// Bytes this process has read through read system calls, from /proc/self/io.
// What this process (GStreamer runs in it here) has read so far.
struct ReadFigures {
  uint64_t bytes = 0;
  uint64_t calls = 0;
};
ReadFigures ReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  ReadFigures figures;
  while (io >> key >> value) {
    if (key == "rchar:") figures.bytes = value;
    if (key == "syscr:") figures.calls = value;
  }
  return figures;
}

// A real file's head, then zeros up to 5 GiB (sparse): the demuxers search the zeros for data until
// the source stops handing them out at the byte budget, long before the time limit.
TEST(GstByteBudget, ZerosAfterARealHeadAreReadOnlyUpToTheBudget) {
  test::TempDir dir;
  GstMediaFramework media;
  for (const char* name : {"vp8-vorbis.webm", "h264-aac.mp4"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> head = test::ReadFileBytes(test::FixturePath(std::string("probe/") + name));
    head.resize(std::min<size_t>(head.size(), 4096));
    const auto path = dir.Write(std::string("zeros-") + name, head);
    std::filesystem::resize_file(path, 5ull << 30);
    const uint64_t before = ReadSoFar().bytes;
    media.Render(test::Wide(path), {});
    media.Discover(test::Wide(path), 5s);
    EXPECT_LT(ReadSoFar().bytes - before, 3 * (64ull << 20));  // two runs of at most 64 MiB, and more
  }
}

// A size field that claims a quarter of a gigabyte is refused before it is read, and a demuxer that
// searches zeros a few bytes at a time stops at the budget of reads, not at the time limit.
TEST(GstByteBudget, AClaimedSizeOrAWalkOverZerosEndsAtTheBudget) {
  test::TempDir dir;
  GstMediaFramework media;
  const std::vector<uint8_t> frames = test::ReadFileBytes(test::FixturePath("audio/cbr.mp3"));
  const struct {
    const char* name;
    std::vector<uint8_t> head;
    uint64_t length;
    std::vector<uint8_t> tail;
  } cases[] = {
      // An ID3v2 tag of 256 MiB less one byte (28 size bits all set), the MP3 frames after it.
      {"id3-256m.mp3", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 0x0FFFFFFFull + frames.size(), frames},
      {"zeros.flv", {'F', 'L', 'V', 1, 5, 0, 0, 0, 9}, 5ull << 30, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.Write(c.name, c.head);
    std::filesystem::resize_file(path, c.length - c.tail.size());
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(c.tail.data()), static_cast<std::streamsize>(c.tail.size()));
    const ReadFigures before = ReadSoFar();
    media.Render(test::Wide(path), {});
    media.Discover(test::Wide(path), 5s);
    const ReadFigures after = ReadSoFar();
    EXPECT_LT(after.bytes - before.bytes, 2 * gst::kFrameworkByteBudget);
    EXPECT_LT(after.calls - before.calls, 3 * gst::kFrameworkReadBudget);  // two runs, and the plugins' own reads
  }
}

// A DTS file whose first frame header is damaged (frame size, sampling rate and bit rate out of
// range): the type finders pull its bytes again and again, by the source's range function directly.
// Those reads count as any other, against a budget a few times the file's size.
TEST(GstByteBudget, ASmallFileIsReadAFewTimesOverAtMost) {
  test::TempDir dir;
  GstMediaFramework media;
  std::vector<uint8_t> dts = test::ReadFileBytes(test::FixturePath("audio/dts.dts"));
  dts[6] = 0xFF, dts[8] = 0xFF, dts[9] = 0xC1;
  std::vector<uint8_t> bytes;
  for (int copy = 0; copy < 4; ++copy) bytes.insert(bytes.end(), dts.begin(), dts.end());  // 188 KiB
  const auto path = dir.Write("damaged.dts", bytes);
  EXPECT_EQ(gst::FrameworkByteBudget(bytes.size()), (4ull << 20) + 8 * bytes.size());
  EXPECT_EQ(gst::FrameworkByteBudget(1ull << 40), gst::kFrameworkByteBudget);
  for (const bool detect : {true, false}) {
    SCOPED_TRACE(detect ? "detection" : "playback test");
    const uint64_t before = ReadSoFar().bytes;
    if (detect)
      media.Discover(test::Wide(path), 5s);
    else
      media.Render(test::Wide(path), {});
    EXPECT_LE(ReadSoFar().bytes - before, 8ull << 20);
  }
}

// The type finder pulls through the source's range function directly, past the pad's probes: those
// pulls count against the budget too, and the first that would pass it is refused.
TEST(GstByteBudget, PullsThatCallTheRangeFunctionDirectlyCount) {
  test::TempDir dir;
  const auto path = dir.Write("sparse.bin", std::string());
  std::filesystem::resize_file(path, 1 << 20);  // 1 MiB: a budget of 12 MiB
  ASSERT_TRUE(gst::StartGStreamer(nullptr));
  GstElement* source = gst_element_factory_make("filesrc", nullptr);
  ASSERT_TRUE(source);
  gst_object_ref_sink(source);
  g_object_set(source, "location", path.c_str(), nullptr);
  gst::CapSourceBytes(nullptr, source, nullptr);
  GstPad* pad = gst_element_get_static_pad(source, "src");
  ASSERT_EQ(gst_element_set_state(source, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
  ASSERT_TRUE(gst_pad_activate_mode(pad, GST_PAD_MODE_PULL, TRUE));
  const GstPadGetRangeFunction getRange = GST_PAD_GETRANGEFUNC(pad);
  uint64_t delivered = 0;
  GstFlowReturn flow = GST_FLOW_OK;
  for (int pull = 0; pull < 100 && flow == GST_FLOW_OK; ++pull) {
    GstBuffer* buffer = nullptr;
    flow = getRange(pad, GST_OBJECT(source), 0, 1 << 20, &buffer);
    if (buffer) {
      delivered += gst_buffer_get_size(buffer);
      gst_buffer_unref(buffer);
    }
  }
  EXPECT_EQ(flow, GST_FLOW_ERROR);
  EXPECT_EQ(delivered, gst::FrameworkByteBudget(1 << 20));
  gst_pad_activate_mode(pad, GST_PAD_MODE_PULL, FALSE);
  gst_element_set_state(source, GST_STATE_NULL);
  gst_object_unref(pad);
  gst_object_unref(source);
}

}  // namespace
}  // namespace mv::sys
