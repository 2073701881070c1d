// The playback test and the framework-only reader, over a framework that answers from a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ReadContainerFile.h"
#include "core/MovieInfo.h"
#include "readers/PlaybackProbe.h"
#include "support/FakeMediaFramework.h"
#include "support/TestSupport.h"
#include "settings/MessageText.h"

namespace mv {
namespace {

using sys::StreamKind;

const sys::WidePath kFile = u"/media/clip";

sys::RenderedStream Decoded(StreamKind kind, std::string name, std::string factory = "", std::string fourCC = "") {
  return {kind, true, std::move(name), std::move(factory), std::move(fourCC)};
}
sys::RenderedStream Undecoded(StreamKind kind) { return {kind, false, "", "", ""}; }

class PlaybackProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGlobalState(); }
  void TearDown() override { test::ResetGlobalState(); }
  // Registers a successful playback with no error text for kFile. Each test sets what the fake
  // framework answers before it calls Probe or Detect.
  void Plays(std::vector<sys::RenderedStream> streams) { media.renders[kFile] = {true, "", std::move(streams)}; }

  // The reason is cleared first, so a text left by an earlier call in the same test cannot satisfy
  // a later check.
  int Probe(bool nameCodecs) {
    reason.clear();
    return TestPlayback(probe, kFile, info, nameCodecs, reason);
  }
  // The framework-only reader; the fake framework reads no file, so none is opened.
  ReadFailure Detect() {
    sys::File none;
    MediaSource source(none);
    // The native path is derived from kFile. The framework comes from the probe, so setting
    // probe.framework to null also reaches this reader.
    ReaderContext context{kFile, sys::ToNative(kFile), source, false, probe.framework};
    const ReadResult result = GetDirectShowInfo(context, info);
    reason = MessageText(result.reason);
    return result.failure;
  }

  test::FakeMediaFramework media;
  // The empty second argument leaves decoders unfiltered until a test sets skipDecoder.
  PlaybackProbe probe{&media, {}};
  MovieInfo info{};
  std::string reason;
};

TEST_F(PlaybackProbeTest, NamingCodecsFillsOneAudioSlotPerDecodedStream) {
  Plays({Decoded(StreamKind::Video, "libav H.264 / AVC decoder", "avdec_h264", "H264"),
         Decoded(StreamKind::Audio, "libav AAC (Advanced Audio Coding) decoder"),
         Undecoded(StreamKind::Audio),
         Decoded(StreamKind::Audio, "Vorbis audio decoder"),
         Decoded(StreamKind::Midi, "FluidSynth MIDI decoder"),
         Decoded(StreamKind::Audio, "A fourth decoder"),
         Decoded(StreamKind::Other, "Subtitle parser")});
  // The undecoded audio and the Other stream are not counted. That leaves AAC, Vorbis, MIDI and
  // the fourth decoder, which makes 4, but only the first three fit in the slots.
  ASSERT_EQ(Probe(true), 0);
  EXPECT_STREQ(info.videoFourCC, "H264");
  EXPECT_STREQ(info.videoCodecName, "");  // a FourCC names the video; the decoder's name is not used
  EXPECT_EQ(info.videoSupported, 1);
  EXPECT_EQ(info.audioOnly, 0);
  // Every decoded audio or MIDI stream is counted; three have a slot.
  EXPECT_EQ(info.audioCount, 4);
  // The name is cut at its last blank, which drops the trailing " decoder" word.
  EXPECT_STREQ(info.audio[0].codecName, "libav AAC (Advanced Audio Coding)");
  EXPECT_STREQ(info.audio[1].codecName, "Vorbis audio");
  // A MIDI stream is named "Midi" whatever its decoder's name.
  EXPECT_STREQ(info.audio[2].codecName, "Midi");
  for (const AudioStreamInfo& slot : info.audio) EXPECT_EQ(slot.supported, 1);
}

TEST_F(PlaybackProbeTest, AudioCountingContinuesFromWhatTheRecordHolds) {
  // The two streams take slots 2 and 3. Only slot 2 exists, so the second decoder is counted but
  // named nowhere, and slots 0 and 1 keep their zero flags.
  info.audioCount = 2;
  Plays({Decoded(StreamKind::Audio, "MPEG-1 Layer 3 decoder"), Decoded(StreamKind::Audio, "Second decoder")});
  ASSERT_EQ(Probe(true), 0);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_STREQ(info.audio[2].codecName, "MPEG-1 Layer 3");
  EXPECT_EQ(info.audio[2].supported, 1);
  EXPECT_EQ(info.audio[0].supported, 0);
}

TEST_F(PlaybackProbeTest, VideoWithoutFourCCIsNamedByItsDecoderCutAtTheLastBlank) {
  const struct {
    const char* decoder;
    const char* name;
  } cases[] = {{"On2 VP8 Decoder", "On2 VP8"}, {"theoradec", "theoradec"}, {"", ""}, {"trailing ", "trailing"}};
  for (const auto& c : cases) {
    info = MovieInfo{};
    Plays({Decoded(StreamKind::Video, c.decoder)});
    ASSERT_EQ(Probe(true), 0);
    EXPECT_STREQ(info.videoCodecName, c.name) << c.decoder;
    EXPECT_STREQ(info.videoFourCC, "");
  }
}

TEST_F(PlaybackProbeTest, WithoutNamingOnlyTheFlagsChange) {
  // Without naming, the count stays at 1. Only that existing slot is marked, even though a second
  // audio stream was decoded.
  info.audioCount = 1;
  Plays({Decoded(StreamKind::Video, "libav MPEG-4 part 2 decoder", "avdec_mpeg4", "MP4V"),
         Decoded(StreamKind::Audio, "Vorbis audio decoder"), Decoded(StreamKind::Audio, "Opus decoder")});
  ASSERT_EQ(Probe(false), 0);
  EXPECT_EQ(info.videoSupported, 1);
  EXPECT_EQ(info.audio[0].supported, 1);
  EXPECT_EQ(info.audio[1].supported, 0);
  EXPECT_EQ(info.audioCount, 1);
  EXPECT_STREQ(info.videoFourCC, "");
  EXPECT_STREQ(info.videoCodecName, "");
  EXPECT_STREQ(info.audio[0].codecName, "");
}

TEST_F(PlaybackProbeTest, PartlyPlayableFileMarksOnlyTheDecodedStreams) {
  // The undecoded audio stream leaves slot 0 unsupported, while the decoded video keeps audioOnly
  // at 0.
  Plays({Decoded(StreamKind::Video, "libav MPEG-4 part 2 decoder"), Undecoded(StreamKind::Audio)});
  ASSERT_EQ(Probe(false), 0);
  EXPECT_EQ(info.videoSupported, 1);
  EXPECT_EQ(info.audio[0].supported, 0);
  EXPECT_EQ(info.audioOnly, 0);
}

TEST_F(PlaybackProbeTest, AudioOnlyMeansNoVideoStreamReachedADecoder) {
  Plays({Undecoded(StreamKind::Video), Decoded(StreamKind::Audio, "Vorbis audio decoder")});
  // audioOnly is set to 1 because the only video stream was not decoded.
  info.audioOnly = 0;
  ASSERT_EQ(Probe(false), 0);
  EXPECT_EQ(info.audioOnly, 1);
  EXPECT_EQ(info.videoSupported, 0);
  EXPECT_EQ(info.audio[0].supported, 1);
}

TEST_F(PlaybackProbeTest, VideoWithoutADecoderKeepsItsFourCCButIsNotSupported) {
  sys::RenderedStream video = Undecoded(StreamKind::Video);
  // A FourCC on a stream with no decoder is still recorded when naming.
  video.fourCC = "HEVC";
  Plays({video, Decoded(StreamKind::Audio, "Vorbis audio decoder")});
  ASSERT_EQ(Probe(true), 0);
  EXPECT_STREQ(info.videoFourCC, "HEVC");
  EXPECT_EQ(info.videoSupported, 0);
  EXPECT_EQ(info.audio[0].supported, 1);
  info = MovieInfo{};
  ASSERT_EQ(Probe(false), 0);  // the flags alone when not naming
  EXPECT_STREQ(info.videoFourCC, "");
}

TEST_F(PlaybackProbeTest, DisabledDecodersAreLeftOut) {
  Plays({Decoded(StreamKind::Video, "libav H.264 decoder", "avdec_h264", "H264"),
         Decoded(StreamKind::Audio, "libav AAC decoder", "avdec_aac")});
  // The predicate receives the decoder's factory name. Skipping avdec_h264 makes the video count
  // as not decoded, so the file turns audio-only.
  probe.skipDecoder = [](std::string_view factory) { return factory == "avdec_h264"; };
  ASSERT_EQ(Probe(true), 0);
  EXPECT_EQ(info.videoSupported, 0);
  EXPECT_EQ(info.audioOnly, 1);
  EXPECT_EQ(info.audio[0].supported, 1);
}

TEST_F(PlaybackProbeTest, FailureLeavesTheRecordAndReportsTheFrameworksReason) {
  // The 150-character text checks that the framework's reason is passed back whole. This local
  // shadows the member, which is why the checks use this->reason.
  const std::string reason(150, 'r');
  media.renders[kFile] = {false, reason, {Decoded(StreamKind::Video, "x")}};
  // A failed render must leave the record untouched, so the odd value 7 has to survive the call.
  info.audioOnly = 7;
  EXPECT_EQ(Probe(true), -1);
  EXPECT_EQ(this->reason, reason);
  EXPECT_EQ(info.videoSupported, 0);
  EXPECT_EQ(info.audioOnly, 7);

  media.renders[kFile].error.clear();  // a framework that gives no reason still leaves one
  EXPECT_EQ(Probe(true), -1);
  EXPECT_NE(this->reason, "");
}

TEST_F(PlaybackProbeTest, WithoutAFrameworkNothingPlaysAndNothingIsRead) {
  // With no framework, both the playback test and the detector fail but still give a non-empty
  // reason.
  probe.framework = nullptr;
  EXPECT_EQ(Probe(true), -1);
  EXPECT_NE(reason, "");
  reason.clear();
  EXPECT_EQ(Detect(), ReadFailure::kFrameworkFailed);
  EXPECT_NE(reason, "");
}

sys::DiscoveredStream Video(double seconds, int32_t w, int32_t h, uint32_t num, uint32_t den, uint32_t bits) {
  sys::DiscoveredStream s;
  s.kind = StreamKind::Video;
  s.lengthSeconds = seconds;
  s.width = w;
  s.height = h;
  s.frameRateNum = num;
  s.frameRateDen = den;
  s.bitRate = bits;
  return s;
}

sys::DiscoveredStream Audio(double seconds, uint16_t tag, uint32_t rate, uint16_t channels, uint32_t byteRate) {
  sys::DiscoveredStream s;
  s.kind = StreamKind::Audio;
  s.lengthSeconds = seconds;
  s.formatTag = tag;
  s.sampleRate = rate;
  s.channels = channels;
  s.byteRate = byteRate;
  return s;
}

TEST_F(PlaybackProbeTest, DetectorFillsVideoAndTheFirstThreeAudioStreams) {
  // What the playback test counted and named before is replaced at the first audio stream.
  info.audioCount = 3;
  // The record is seeded with a count and a name, to show that discovery overwrites both from the
  // first audio slot onward.
  std::strcpy(info.audio[0].codecName, "from the playback test");
  // There are four Audio streams, so the count becomes 4. The default-built stream in the middle
  // is not counted, and slots 0 to 2 take tags 0x2000, 0x55 and 0xFF.
  media.discoveries[kFile] = {true, "", {Video(12.9, 720, 576, 30000, 1001, 1000001),
                                         Audio(12.5, 0x2000, 48000, 6, 56000), Audio(3, 0x55, 44100, 2, 16000),
                                         {}, Audio(1, 0xFF, 8000, 1, 2000), Audio(1, 0x161, 22050, 2, 4000)}};
  ASSERT_EQ(Detect(), ReadFailure::kNone);
  // Lengths are truncated: 12.9 s gives 12 and 12.5 s gives 12.
  EXPECT_EQ(info.videoDuration, 12u);
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 576);
  // 30000/1001 frames per second is 29.97, held in thousandths as 29970.
  EXPECT_EQ(info.frameRateMilli, 29970u);
  // The bit rate is divided by 8 and truncated: 1000001 / 8 is 125000.125, which gives 125000.
  EXPECT_EQ(info.videoByteRate, 125000u);
  EXPECT_EQ(info.audioCount, 4);
  EXPECT_EQ(info.audio[0].formatTag, 0x2000);
  EXPECT_STREQ(info.audio[0].codecName, "");
  EXPECT_EQ(info.audio[0].duration, 12u);
  EXPECT_EQ(info.audio[0].sampleRate, 48000u);
  EXPECT_EQ(info.audio[0].channels, 6);
  EXPECT_EQ(info.audio[0].byteRate, 56000u);
  EXPECT_EQ(info.audio[1].formatTag, 0x55);
  EXPECT_EQ(info.audio[2].formatTag, 0xFF);
}

TEST_F(PlaybackProbeTest, DetectorWithoutAudioKeepsTheCountAndUnknownValuesStayZero) {
  info.audioCount = 2;
  // Between them, these streams give a negative length, a zero frame-rate numerator, a zero
  // denominator and zero bit rates. None of these may turn into a nonzero value.
  media.discoveries[kFile] = {true, "", {Video(-1, 320, 240, 0, 1, 0), Video(1e12, 320, 240, 25, 0, 0)}};
  ASSERT_EQ(Detect(), ReadFailure::kNone);
  // No audio stream was discovered, so the seeded count of 2 is kept.
  EXPECT_EQ(info.audioCount, 2);
  EXPECT_EQ(info.frameRateMilli, 0u);
  EXPECT_EQ(info.videoByteRate, 0u);
  EXPECT_EQ(info.videoDuration, 0xFFFFFFFFu);  // a length past 32 bits is held at the top
}

TEST_F(PlaybackProbeTest, LoneAudioStreamWithoutAStatedRateGetsBytesOverLength) {
  info.fileSize = 8482;
  // The byte rate of 0 leaves the rate to be derived from the file size.
  media.discoveries[kFile] = {true, "", {Audio(2.064, 0x55, 22050, 1, 0)}};
  ASSERT_EQ(Detect(), ReadFailure::kNone);
  // 8482 bytes over 2.064 s is about 4109.5, truncated to 4109.
  EXPECT_EQ(info.audio[0].byteRate, 4109u);
  // Beside a video stream the file's bytes are not the audio's.
  info = MovieInfo{};
  info.fileSize = 8482;
  // With a video stream in front, the file's bytes are no longer used for the audio rate, so it
  // stays 0.
  media.discoveries[kFile].streams.insert(media.discoveries[kFile].streams.begin(), Video(2, 64, 48, 10, 1, 0));
  ASSERT_EQ(Detect(), ReadFailure::kNone);
  EXPECT_EQ(info.audio[0].byteRate, 0u);
}

TEST_F(PlaybackProbeTest, DetectorFailureReportsTheReason) {
  // The framework's failure text becomes the reason unchanged.
  media.discoveries[kFile] = {false, "Could not determine type of stream.", {}};
  EXPECT_EQ(Detect(), ReadFailure::kFrameworkFailed);
  EXPECT_EQ(reason, "Could not determine type of stream.");
}

}  // namespace
}  // namespace mv
