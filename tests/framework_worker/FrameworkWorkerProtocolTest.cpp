// The messages between the program and its framework worker: what goes over comes back whole, and
// what a damaged worker could send (cut, padded, out-of-range values, absurd counts) decodes to
// nothing instead of to a half-filled answer.
#include <gtest/gtest.h>

#include <cmath>

#include "sys/linux/FrameworkWorkerProtocol.h"

namespace mv::sys::worker {
namespace {

// The sample covers a decoded video stream with all three texts, an undecoded audio stream whose
// texts are all empty, and a MIDI stream with an empty fourCC, so empty and filled strings both go
// through the round trip.
RenderResult SampleRendered() {
  RenderResult result;
  result.rendered = true;
  result.error = "partly";
  result.streams = {{StreamKind::Video, true, "libav H.264 decoder", "avdec_h264", "H264"},
                    {StreamKind::Audio, false, "", "", ""},
                    {StreamKind::Midi, true, "FluidSynth", "fluiddec", ""}};
  return result;
}

// The video stream fills only the picture fields, with a fractional 30000/1001 frame rate, and the
// audio stream fills only the sound fields. Both layouts are therefore checked in one message.
DiscoverResult SampleDiscovered() {
  DiscoverResult result;
  result.ok = true;
  DiscoveredStream video;
  video.kind = StreamKind::Video;
  video.lengthSeconds = 12.5;
  video.width = 640;
  video.height = 480;
  video.frameRateNum = 30000;
  video.frameRateDen = 1001;
  video.bitRate = 800000;
  video.fourCC = "HEVC";
  DiscoveredStream audio;
  audio.kind = StreamKind::Audio;
  audio.lengthSeconds = NAN;  // the detector's "not known" passes as it is
  audio.formatTag = 0x55;
  audio.channels = 2;
  audio.sampleRate = 44100;
  audio.byteRate = 16000;
  audio.codingName = "MPEG-1 Layer 3 (MP3)";
  result.streams = {video, audio};
  return result;
}

TEST(FrameworkWorkerProtocol, AnswersComeBackWhole) {
  const RenderResult sample = SampleRendered();
  // Each Encode/Decode pair must give back every field it was given. The decoders return an empty
  // optional instead of a partly filled result.
  const std::optional<RenderResult> rendered = DecodeRendered(EncodeRendered(sample));
  ASSERT_TRUE(rendered);
  EXPECT_TRUE(rendered->rendered);
  EXPECT_EQ(rendered->error, "partly");
  ASSERT_EQ(rendered->streams.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const RenderedStream& a = rendered->streams[i];
    const RenderedStream& b = sample.streams[i];
    EXPECT_EQ(std::tie(a.kind, a.decoded, a.decoderName, a.decoderFactory, a.fourCC),
              std::tie(b.kind, b.decoded, b.decoderName, b.decoderFactory, b.fourCC));
  }

  const std::optional<DiscoverResult> discovered = DecodeDiscovered(EncodeDiscovered(SampleDiscovered()));
  ASSERT_TRUE(discovered);
  ASSERT_EQ(discovered->streams.size(), 2u);
  const DiscoveredStream& v = discovered->streams[0];
  EXPECT_EQ(std::tie(v.kind, v.lengthSeconds, v.width, v.height, v.frameRateNum, v.frameRateDen, v.bitRate, v.fourCC),
            std::make_tuple(StreamKind::Video, 12.5, 640, 480, 30000u, 1001u, 800000u, std::string("HEVC")));
  const DiscoveredStream& a = discovered->streams[1];
  EXPECT_TRUE(std::isnan(a.lengthSeconds));
  EXPECT_EQ(std::tie(a.kind, a.formatTag, a.channels, a.sampleRate, a.byteRate, a.codingName),
            std::make_tuple(StreamKind::Audio, uint16_t(0x55), uint16_t(2), 44100u, 16000u,
                            std::string("MPEG-1 Layer 3 (MP3)")));

  // EncodeRequest returns an optional and is dereferenced here because this request is within its
  // limits. The path carries a byte that is not valid UTF-8, which must come back unchanged.
  const std::optional<Request> request = DecodeRequest(*EncodeRequest(
      {Message::Render, "/a/b\xff.avi", std::chrono::milliseconds(5000), true, {{"avdec_h264", true}, {"a52dec", false}}}));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->nativePath, "/a/b\xff.avi");
  EXPECT_EQ(request->timeout.count(), 5000);
  EXPECT_TRUE(request->asksAboutDecoders);
  ASSERT_EQ(request->decoderAnswers.size(), 2u);
  EXPECT_EQ(request->decoderAnswers[0].factoryName, "avdec_h264");
  EXPECT_TRUE(request->decoderAnswers[0].skip);
  EXPECT_EQ(request->decoderAnswers[1].factoryName, "a52dec");
  EXPECT_FALSE(request->decoderAnswers[1].skip);
  // A question about the type alone, and its answer: the discovered form under its own kind.
  const std::optional<Request> identify = DecodeRequest(*EncodeRequest({Message::Identify, "/a.wv", std::chrono::milliseconds(5000)}));
  ASSERT_TRUE(identify);
  EXPECT_EQ(identify->kind, Message::Identify);
  EXPECT_EQ(identify->nativePath, "/a.wv");
  const std::optional<DiscoverResult> identified = DecodeIdentified(EncodeIdentified(SampleDiscovered()));
  ASSERT_TRUE(identified);
  ASSERT_EQ(identified->streams.size(), 2u);
  EXPECT_EQ(identified->streams[1].codingName, "MPEG-1 Layer 3 (MP3)");
  // Identified and discovered answers carry the same body under different message kinds, so each
  // decoder refuses the other's frame.
  EXPECT_FALSE(DecodeIdentified(EncodeDiscovered(SampleDiscovered())));
  EXPECT_FALSE(DecodeDiscovered(EncodeIdentified(SampleDiscovered())));
  // The decoder question and its yes/no answer are the two messages a worker and client exchange
  // in the middle of a render.
  EXPECT_EQ(DecodeSkipQuestion(EncodeSkipQuestion("avdec_h264")), "avdec_h264");
  EXPECT_EQ(DecodeSkipAnswer(EncodeSkipAnswer(true)), true);
}

TEST(FrameworkWorkerProtocol, EveryCutOrPaddedMessageIsRejected) {
  const std::string rendered = EncodeRendered(SampleRendered());
  const std::string discovered = EncodeDiscovered(SampleDiscovered());
  const std::string request = *EncodeRequest({Message::Render, "/a.mp3", std::chrono::milliseconds(5000), true, {{"mpg123audiodec", false}}});
  // Every proper prefix, including the empty one at cut 0, must fail to decode. A decoder may not
  // fill defaults for fields that never arrived.
  for (size_t cut = 0; cut < rendered.size(); ++cut) EXPECT_FALSE(DecodeRendered(rendered.substr(0, cut))) << cut;
  for (size_t cut = 0; cut < discovered.size(); ++cut) EXPECT_FALSE(DecodeDiscovered(discovered.substr(0, cut))) << cut;
  for (size_t cut = 0; cut < request.size(); ++cut) EXPECT_FALSE(DecodeRequest(request.substr(0, cut))) << cut;
  // A single trailing zero byte is enough for rejection: a frame must be consumed exactly, with
  // nothing left over.
  EXPECT_FALSE(DecodeRendered(rendered + '\0'));
  EXPECT_FALSE(DecodeDiscovered(discovered + '\0'));
  EXPECT_FALSE(DecodeRequest(request + '\0'));
  EXPECT_FALSE(DecodeSkipAnswer(EncodeSkipAnswer(false) + '\0'));
  // One kind of message is not read as another.
  EXPECT_FALSE(DecodeDiscovered(rendered));
  EXPECT_FALSE(DecodeRendered(discovered));
}

TEST(FrameworkWorkerProtocol, ValuesOutOfTheirRangeAreRejected) {
  // Offsets into EncodeRendered(SampleRendered()): kind byte, rendered flag, error text (4 + 6), count,
  // then the first stream's kind and decoded flag.
  const std::string rendered = EncodeRendered(SampleRendered());
  // With the error text "partly", kCount is 1 + 1 + 4 + 6 = 12, and the 4-byte count puts the
  // first stream's kind at 16.
  constexpr size_t kCount = 1 + 1 + 4 + 6, kFirstKind = kCount + 4;
  // Each case changes one byte of an otherwise valid frame, so the rejection can only come from
  // that byte.
  auto with = [&rendered](size_t offset, char byte) {
    std::string changed = rendered;
    changed[offset] = byte;
    return changed;
  };
  const struct {
    const char* what;
    std::string frame;
  } cases[] = {
      {"rendered flag 2", with(1, 2)},
      {"stream kind past Other", with(kFirstKind, 4)},
      {"decoded flag 0x80", with(kFirstKind + 1, char(0x80))},
      {"a count of 2^31 streams", with(kCount + 3, char(0x80))},
      {"a count one above what follows", with(kCount, 4)},
      {"an error text longer than the message", with(2, char(0x7f))},
      {"an unknown message kind", with(0, 0x7f)},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeRendered(c.frame)) << c.what;

  // A negative width still encodes, but the decoder refuses it rather than passing it on.
  DiscoverResult negative = SampleDiscovered();
  negative.streams[0].width = -1;
  EXPECT_FALSE(DecodeDiscovered(EncodeDiscovered(negative))) << "a negative width";
  // A skip answer whose flag byte is 2 is refused: only the two flag values decode.
  EXPECT_FALSE(DecodeSkipAnswer(std::string{char(Message::SkipDecoder), 2}));
  // KindOf gives no kind for an empty frame or for a kind byte it does not know.
  EXPECT_FALSE(KindOf(""));
  EXPECT_FALSE(KindOf("\x0b"));
}

// A question about decoders names no file but the codings, and carries the caller's answers about
// decoders as a playback question does; its answer comes back whole, or not at all.
TEST(FrameworkWorkerProtocol, QuestionsAboutDecodersAndTheirAnswersComeBackWhole) {
  using std::chrono::milliseconds;
  // A FindDecoders question has an empty path, yet carries decoder answers and asksAboutDecoders
  // like a render question.
  Request question{Message::FindDecoders, "", milliseconds(10000), true, {{"avdec_h265", true}}, {}};
  question.codings = {{CodingQuestion::Kind::Video, "hevc", "hvc1", 0},
                      {CodingQuestion::Kind::Subtitle, "subrip", "", 0},
                      {CodingQuestion::Kind::Audio, "", "", 0x2000}};
  const std::string frame = *EncodeRequest(question);
  const std::optional<Request> request = DecodeRequest(frame);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->kind, Message::FindDecoders);
  EXPECT_TRUE(request->asksAboutDecoders);
  ASSERT_EQ(request->decoderAnswers.size(), 1u);
  EXPECT_EQ(request->decoderAnswers[0].factoryName, "avdec_h265");
  const auto asked = [](const std::vector<CodingQuestion>& codings) {
    std::vector<std::tuple<CodingQuestion::Kind, std::string, std::string, uint16_t>> fields;
    for (const CodingQuestion& c : codings) fields.emplace_back(c.kind, c.codec, c.fourCC, c.formatTag);
    return fields;
  };
  EXPECT_EQ(asked(request->codings), asked(question.codings));
  for (size_t cut = 0; cut < frame.size(); ++cut) EXPECT_FALSE(DecodeRequest(frame.substr(0, cut))) << cut;
  std::string badKind = frame;
  // The last coding's texts are empty, so its kind byte lies at a fixed distance from the end of
  // the frame.
  badKind[badKind.size() - (1 + 3 * 4 + 2)] = 4;  // the last coding's kind, past Other
  EXPECT_FALSE(DecodeRequest(badKind));
  // Naming a file makes a FindDecoders question undecodable even though it still encodes.
  question.nativePath = "/a.mkv";
  EXPECT_FALSE(DecodeRequest(*EncodeRequest(question))) << "a file named";
  question.nativePath.clear();
  // One coding over kMaxCodings makes EncodeRequest return nothing instead of a cut list.
  question.codings.resize(kMaxCodings + 1);
  EXPECT_FALSE(EncodeRequest(question));

  DecodersResult sample;
  sample.ok = true;
  sample.codings = {{CodingDecoder::State::Found, "avdec_h264", "", "", ""},
                    {CodingDecoder::State::Missing, "", "H.265 decoder", "gstreamer|1.0|morvelin|H.265 decoder|decoder-video/x-h265",
                     "gstreamer1.0-libav"},
                    {CodingDecoder::State::Unknown, "", "", "", ""}};
  // The three samples cover all three states: Found with only an element, Missing with name,
  // installer detail and package, and Unknown with all texts empty.
  const std::string answer = EncodeDecodersFound(sample);
  const std::optional<DecodersResult> found = DecodeDecodersFound(answer);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->ok);
  const auto answered = [](const std::vector<CodingDecoder>& codings) {
    std::vector<std::tuple<CodingDecoder::State, std::string, std::string, std::string, std::string>> fields;
    for (const CodingDecoder& c : codings) fields.emplace_back(c.state, c.element, c.missing, c.installerDetail, c.package);
    return fields;
  };
  EXPECT_EQ(answered(found->codings), answered(sample.codings));
  for (size_t cut = 0; cut < answer.size(); ++cut) EXPECT_FALSE(DecodeDecodersFound(answer.substr(0, cut))) << cut;
  EXPECT_FALSE(DecodeDecodersFound(answer + '\0'));
  std::string badState = answer;
  // The Unknown coding's four texts are empty, so its state byte sits 1 + 4 * 4 = 17 bytes before
  // the end.
  badState[badState.size() - (1 + 4 * 4)] = 3;  // the last coding's state, past Missing
  EXPECT_FALSE(DecodeDecodersFound(badState));
  // A render answer fed to the decoders-answer decoder is refused by its kind.
  EXPECT_FALSE(DecodeDecodersFound(EncodeRendered(SampleRendered())));
}

TEST(FrameworkWorkerProtocol, RequestsNameOneFileExactly) {
  using std::chrono::milliseconds;
  // A path too long for a request makes the encoder return nothing; it is never shortened to fit.
  EXPECT_FALSE(EncodeRequest({Message::Render, std::string(65 * 1024, 'a'), milliseconds(5000)})) << "not cut";
  // A path with an embedded NUL byte encodes but does not decode, since it cannot name one file.
  EXPECT_FALSE(DecodeRequest(*EncodeRequest({Message::Render, std::string("/a\0b", 4), milliseconds(5000)})));
  // An empty path is refused for Render, the opposite of the FindDecoders rule above.
  EXPECT_FALSE(DecodeRequest(*EncodeRequest({Message::Render, "", milliseconds(5000)})));
  // Ready is not a question kind, so a request carrying it does not decode.
  EXPECT_FALSE(DecodeRequest(*EncodeRequest({Message::Ready, "/a", milliseconds(5000)}))) << "not a question";
  // One decoder answer over kMaxDecoderAnswers makes encoding fail.
  EXPECT_FALSE(EncodeRequest({Message::Render, "/a", milliseconds(5000), true, std::vector<DecoderAnswer>(kMaxDecoderAnswers + 1)}));
}

// Unlike requests, answers are shortened to fit. The error text is cut at 1023 bytes, dropping the
// whole two-byte character rather than half of it. The streams are capped at 256, and each decoder
// name is cut to 1024 bytes, which keeps the frame under 1 MiB.
TEST(FrameworkWorkerProtocol, LongAnswersAreCutToFitOneFrame) {
  RenderResult big;
  big.error = std::string(1023, 'e') + "\xc3\xa9";  // a two-byte character across the cut
  big.streams.assign(300, RenderedStream{StreamKind::Audio, true, std::string(5000, 'n'), "dec", ""});
  const std::string frame = EncodeRendered(big);
  EXPECT_LT(frame.size(), 1u << 20);
  const std::optional<RenderResult> decoded = DecodeRendered(frame);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->error, std::string(1023, 'e'));
  EXPECT_EQ(decoded->streams.size(), 256u);
  EXPECT_EQ(decoded->streams[0].decoderName.size(), 1024u);
}

}  // namespace
}  // namespace mv::sys::worker
