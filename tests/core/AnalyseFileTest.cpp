/*
 * Tests for the analysis of one file at a time, run through a harness that stands in for the
 * program around it. Each test writes a file into its own temporary directory and plugs fakes into
 * the harness's services: a playback probe, a reader per container code, codec checks, quality
 * thresholds and a stream decoder lookup. It then calls Analyse, which answers kNotRecognised or
 * kRowAdded, and checks the rows and messages the harness collected. The harness keeps its state
 * between calls within a test, such as silent mode, rows, messages and options. The last test
 * checks ChooseRowIcon alone against a table of records.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/Analysis.h"
#include "core/StreamDecoders.h"
#include "support/FakeMediaFramework.h"
#include "readers/ContainerTable.h"
#include "support/AnalysisHarness.h"
#include "support/FakeCodecChecks.h"
#include "support/TestSupport.h"
#include "text/TextField.h"

namespace mv {
namespace {

using test::Bytes;
using test::Said;

// Each test gets a fresh temporary directory and a fresh harness, so rows, messages, options and
// silent mode start empty every time.
class AnalyseFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::AnalysisHarness analysis;
};

// Enough AVI-looking bytes for the reader set for kContainerAvi to be the one that runs: "RIFF", a
// 32-bit size of 1000, "AVI LIST" and 40 zero bytes, 56 bytes in all, which is the file size the
// hide-path test expects back.
std::vector<uint8_t> AviHead() { return Bytes().text("RIFF").u32(1000).text("AVI LIST").zeros(40); }

// Succeeds without setting any field, so everything in the row comes from the analysis itself.
ReadResult FineReader(ReaderContext&, MovieInfo&) { return {}; }

TEST_F(AnalyseFileTest, UnrecognisedFileAsksAndCancelSwitchesSilentModeOn) {
  // 300 bytes of 'x' match no signature, so only the playback probe is left to try.
  const auto path = dir.Write("noise.bin", std::string(300, 'x'));
  // For a file no reader recognised, the probe is asked to name codecs, and the reason it fills in
  // becomes the message text, followed by " in " and the path.
  analysis.services.testPlayback = [](const sys::WidePath&, MovieInfo&, bool nameCodecs, std::string& reason) {
    EXPECT_TRUE(nameCodecs);
    reason = "no decoder";
    return -1;
  };
  // Answering the question with cancel turns silent mode on in the harness, and it stays on for
  // the second Analyse below.
  analysis.cancelOnQuestions = true;
  EXPECT_EQ(analysis.Analyse(path), kNotRecognised);
  ASSERT_EQ(analysis.messages.size(), 1u);
  EXPECT_EQ(Said(analysis.messages[0]), "no decoder in " + path.string());
  EXPECT_TRUE(analysis.messages[0].offersSilence);
  EXPECT_TRUE(analysis.rows.empty());
  // Silent now: the next unrecognised file says nothing.
  EXPECT_EQ(analysis.Analyse(path), kNotRecognised);
  // Still the single message from the first call.
  EXPECT_EQ(analysis.messages.size(), 1u);
}

TEST_F(AnalyseFileTest, EmptyAndMissingFilesGetNoRowAndAReason) {
  // A file of zero bytes and a path that does not exist both end as kNotRecognised without a row,
  // but their messages differ: a text id for the empty file, and the system's error text plus the
  // failing path for the missing one.
  const auto empty = dir.Write("empty.avi", std::string());
  EXPECT_EQ(analysis.Analyse(empty), kNotRecognised);
  EXPECT_EQ(analysis.Analyse(dir.path() / "missing.avi"), kNotRecognised);
  ASSERT_EQ(analysis.messages.size(), 2u);
  EXPECT_EQ(Said(analysis.messages[0]), Said(TextId::kFileEmpty) + " in " + empty.string());
  EXPECT_EQ(analysis.messages[1].fileInError, (dir.path() / "missing.avi").string());
  EXPECT_NE(analysis.messages[1].text.literal.find("No such file"), std::string::npos);
  EXPECT_TRUE(analysis.rows.empty());
}

// MPEG audio has a reader of its own now: a file without a signature that only the framework
// plays is the framework's, whatever its name says.
TEST_F(AnalyseFileTest, ProbedFilesAreFrameworkFilesWhateverTheirExtension) {
  // The probe reports that the file plays, and the DirectShow container has a reader that
  // succeeds, so each file below becomes a framework row.
  analysis.services.testPlayback = [](const sys::WidePath&, MovieInfo&, bool, std::string&) { return 0; };
  analysis.SetReader(kContainerDirectShow, &FineReader);
  // Upper case, lower case and a second extension all end with the same container name; the
  // content is 200 bytes of 0x55 and has no signature.
  for (const char* name : {"song.MP3", "song.mp3", "song.mp3.wav"}) {
    // Cleared on each pass so that rows[0] is always this file's row.
    analysis.rows.clear();
    ASSERT_EQ(analysis.Analyse(dir.Write(name, std::string(200, '\x55'))), kRowAdded);
    ASSERT_EQ(analysis.rows.size(), 1u);
    EXPECT_STREQ(analysis.rows[0].record->containerName, "DSH") << name;
  }
}

// A Matroska signature with no EBML header behind it: the reader refuses it, the playback test still
// makes the row.
TEST_F(AnalyseFileTest, DamagedMatroskaGetsTheFailureMessageAndARowFromThePlaybackTest) {
  // The 4-byte big-endian signature is followed by 60 zero bytes and nothing the Matroska reader
  // accepts.
  const auto path = dir.Write("film.mkv", Bytes().u32be(0x1A45DFA3).zeros(60));
  int probeCalls = 0;
  // Unlike the unrecognised-file case, the probe is not asked to name codecs here; the
  // videoSupported it sets is what the row keeps.
  analysis.services.testPlayback = [&](const sys::WidePath&, MovieInfo& info, bool nameCodecs, std::string&) {
    EXPECT_FALSE(nameCodecs);
    ++probeCalls;
    info.videoSupported = 1;
    return 0;
  };
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  // The probe runs once for this file, not once per attempt.
  EXPECT_EQ(probeCalls, 1);
  EXPECT_EQ(analysis.MessagesSaid(), std::vector<std::string>{Said(TextId::kHeadersIncomplete) + " in " + path.string()});
  ASSERT_EQ(analysis.rows.size(), 1u);
  EXPECT_EQ(analysis.rows[0].record->containerType, kContainerMatroska);
  EXPECT_EQ(analysis.rows[0].record->videoSupported, 1);
}

TEST_F(AnalyseFileTest, ReaderNotesAndReasonReachTheUserUnlessSilent) {
  // The reader fails, yet a row is still added. Its notes are said first, in the order given, and
  // the failure text comes last, followed by " in " and the path.
  analysis.SetReader(kContainerAvi, [](ReaderContext& context, MovieInfo&) {
    ReadResult r = ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kNotAviForm);
    ReaderMessage note;
    note.text = TextId::kAviShorterThanHeader;
    note.args = {context.path8};
    r.notes.push_back(note);
    // This note is marked to be said even in silent mode, and the second Analyse shows it is the
    // only one that is.
    ReaderMessage always = ReaderMessage::Literal("always said");
    always.evenWhenSilent = true;
    r.notes.push_back(always);
    return r;
  });
  const auto path = dir.Write("a.avi", AviHead());
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  EXPECT_EQ(analysis.MessagesSaid(), (std::vector<std::string>{Said(TextId::kAviShorterThanHeader, {path.string()}), "always said",
                                                               Said(TextId::kNotAviForm) + " in " + path.string()}));
  analysis.messages.clear();
  // With silent on, both the ordinary note and the failure text are dropped.
  analysis.options.silent = true;
  ASSERT_EQ(analysis.Analyse(path), kRowAdded);
  EXPECT_EQ(analysis.MessagesSaid(), std::vector<std::string>{"always said"});
}

TEST_F(AnalyseFileTest, CodecChecksAndQualityThresholdsComeWithTheServices) {
  // The reader gives a FourCC and a width; everything else is left to the analysis.
  analysis.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo& info) {
    SetText(info.videoFourCC, "XVID");
    info.width = 640;
    return ReadResult{};
  });
  // The fake checks answer from a map from FourCC to driver name. A FourCC found there gives
  // videoSupported 1, and the driver name is copied into the row.
  test::FakeCodecChecks checks;
  checks.videoDrivers[sys::FourCCFromText("XVID")] = "xviddec.so";
  analysis.services.codecChecks = &checks;
  // The 50 is the width's weight, as the expected total 50 + 25 + 10 shows, and a width of 640 at
  // the top of the range earns all of it; the other thresholds keep their defaults.
  analysis.services.quality.videoWidth = {50, 0, 640};
  ASSERT_EQ(analysis.Analyse(dir.Write("a.avi", AviHead())), kRowAdded);
  const MovieInfo& m = *analysis.rows[0].record;
  EXPECT_EQ(m.videoSupported, 1);
  EXPECT_STREQ(m.videoDriver, "xviddec.so");
  // The width scores its whole weight, half of it stands in for the unknown bit rate, and half the
  // audio's weight for the unknown audio rate.
  EXPECT_EQ(m.quality, 50 + 25 + 10);
}

TEST_F(AnalyseFileTest, FastAnalyseMarksUntestedFlagsAndGivesNoIcon) {
  // Fast scan must not run the probe (ADD_FAILURE catches it). The flags the reader left untested
  // become 2, the row has icon -1, and nothing is said.
  analysis.options.fastScan = true;
  analysis.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo& info) {
    SetText(info.videoFourCC, "XVID");
    info.audioCount = 1;
    SetText(info.audio[0].codecName, "MPEG layer 3");
    return ReadResult{};
  });
  analysis.services.testPlayback = [](const sys::WidePath&, MovieInfo&, bool, std::string&) -> int {
    ADD_FAILURE() << "probe ran";
    return -1;
  };
  ASSERT_EQ(analysis.Analyse(dir.Write("a.avi", AviHead())), kRowAdded);
  EXPECT_EQ(analysis.rows[0].record->videoSupported, 2);
  EXPECT_EQ(analysis.rows[0].record->audio[0].supported, 2);
  EXPECT_EQ(analysis.rows[0].icon, -1);
  EXPECT_TRUE(analysis.messages.empty());
}

// Every stream is put to the framework once the streams are complete, unless with fast analyse; a
// stream's answer lands in its playback, data streams are not asked about, and a framework that
// cannot answer leaves every stream not asked.
TEST_F(AnalyseFileTest, EachStreamsDecoderIsAskedForWithThePlaybackTestOnly) {
  // The reader lists five streams of every kind, the last with a codec name the fake framework has
  // no entry for.
  analysis.SetReader(kContainerAvi, [](ReaderContext& context, MovieInfo&) {
    for (const auto& [kind, codec] : {std::pair{MediaKind::Video, "hevc"}, {MediaKind::Audio, "aac"},
                                      {MediaKind::Subtitle, "subrip"}, {MediaKind::Data, "ttf"},
                                      {MediaKind::Audio, "some_new_codec"}})
      context.streams.AddStream(kind).codec = codec;
    return ReadResult{};
  });
  test::FakeMediaFramework framework;
  // The hevc entry reports a missing decoder; its description, installer detail and package are
  // what the first stream's playback receives below.
  framework.decoders["hevc"] = {sys::CodingDecoder::State::Missing, "", "H.265 decoder", "gstreamer|1.0|x|H.265 decoder|decoder-video/x-h265", "gstreamer1.0-libav"};
  framework.decoders["aac"] = {sys::CodingDecoder::State::Found, "avdec_aac", "", "", ""};
  framework.decoders["subrip"] = {sys::CodingDecoder::State::Found, "textoverlay", "", "", ""};
  framework.decoders["ttf"] = {sys::CodingDecoder::State::Found, "nothing-for-data", "", "", ""};
  // Starts out empty so no decoder is excluded; it is captured by reference, so the assignment
  // further down changes the next analysis.
  sys::DecoderFilter skip;
  // The hook hands the whole stream list to FindStreamDecoders, which asks the fake framework.
  analysis.services.checkStreamDecoders = [&](StreamList& streams) { FindStreamDecoders(framework, skip, streams); };

  ASSERT_EQ(analysis.Analyse(dir.Write("a.avi", AviHead())), kRowAdded);
  const auto& streams = analysis.rows.back().streams->streams;
  ASSERT_EQ(streams.size(), 5u);
  EXPECT_EQ(streams[0].playback.state, Playability::Missing);
  EXPECT_EQ(streams[0].playback.missing, "H.265 decoder");
  EXPECT_EQ(streams[0].playback.installerDetail, "gstreamer|1.0|x|H.265 decoder|decoder-video/x-h265");
  EXPECT_EQ(streams[0].playback.package, "gstreamer1.0-libav");
  EXPECT_EQ(streams[1].playback.state, Playability::Plays);
  EXPECT_EQ(streams[1].playback.element, "avdec_aac");
  EXPECT_EQ(streams[2].playback.element, "textoverlay");
  EXPECT_EQ(streams[3].playback.state, Playability::NotAsked);
  EXPECT_EQ(streams[4].playback.state, Playability::NotAsked);  // the framework has no name for it
  // One lookup for the whole file, not one per stream.
  EXPECT_EQ(framework.findDecodersCalls, 1);

  // A decoder the user left out does not count.
  skip = [](std::string_view name) { return name == "avdec_aac"; };
  ASSERT_EQ(analysis.Analyse(dir.Write("b.avi", AviHead())), kRowAdded);
  // With avdec_aac excluded, the aac stream counts as Missing, and its missing text is built from
  // the codec name.
  EXPECT_EQ(analysis.rows.back().streams->streams[1].playback.state, Playability::Missing);
  EXPECT_EQ(analysis.rows.back().streams->streams[1].playback.missing, "aac decoder");

  analysis.options.fastScan = true;
  // Fast scan skips the hook entirely, so the call count stays at 2 and every stream is left
  // NotAsked.
  ASSERT_EQ(analysis.Analyse(dir.Write("c.avi", AviHead())), kRowAdded);
  for (const MediaStream& stream : analysis.rows.back().streams->streams)
    EXPECT_EQ(stream.playback.state, Playability::NotAsked);
  EXPECT_EQ(framework.findDecodersCalls, 2);

  analysis.options.fastScan = false;
  analysis.services.checkStreamDecoders = [&](StreamList& streams) {
    // Implements only Render, Discover and Identify, so the decoder lookup falls back to the
    // interface's own answer.
    struct Unable final : sys::MediaFramework {
      sys::RenderResult Render(const sys::WidePath&, const sys::RenderOptions&) override { return {}; }
      sys::DiscoverResult Discover(const sys::WidePath&, std::chrono::milliseconds) override { return {}; }
      sys::DiscoverResult Identify(const sys::WidePath&, std::chrono::milliseconds) override { return {}; }
    } unable;  // answers FindDecoders with the interface's "cannot name decoders"
    // An empty filter, so the NotAsked results below come from the framework and not from
    // exclusions.
    FindStreamDecoders(unable, {}, streams);
  };
  ASSERT_EQ(analysis.Analyse(dir.Write("d.avi", AviHead())), kRowAdded);
  for (const MediaStream& stream : analysis.rows.back().streams->streams)
    EXPECT_EQ(stream.playback.state, Playability::NotAsked);
}

TEST_F(AnalyseFileTest, DumpsAreAnalysedWithoutProbeOrNewDump) {
  // A ".hdr" file analysed with the second argument true is read as a dump: the probe must not run
  // and no further ".hdr" file may be written.
  const auto path = dir.Write("clip.avi.hdr", AviHead());
  analysis.SetReader(kContainerAvi, &FineReader);
  analysis.services.testPlayback = [](const sys::WidePath&, MovieInfo&, bool, std::string&) -> int {
    ADD_FAILURE() << "probe ran";
    return -1;
  };
  ASSERT_EQ(analysis.Analyse(path, true), kRowAdded);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "clip.avi.hdr.hdr"));
}

TEST_F(AnalyseFileTest, HidePathCaptionIsTheNameAfterTheLastSlash) {
  // The file is written into a subdirectory so that the caption has a path component to drop.
  analysis.options.hidePath = true;
  analysis.SetReader(kContainerAvi, &FineReader);
  ASSERT_EQ(analysis.Analyse(dir.Write("sub/b.avi", AviHead())), kRowAdded);
  EXPECT_EQ(analysis.rows[0].caption, u"b.avi");
  EXPECT_EQ(analysis.rows[0].record->fileSize, AviHead().size());
  // The date text of the row is 19 characters long.
  EXPECT_EQ(std::strlen(analysis.rows[0].record->fileDate), 19u);
}

// Each case builds a record from four fields and a fast flag and checks the icon chosen. For
// example, video supported with unsupported audio gives 3, but -1 under fast scan; untested flags
// (2) without fast scan give 0.
TEST(RowIcon, FollowsTheTableInOrder) {
  struct Case {
    int audioOnly, videoSupported, audioCount, audioSupported;
    bool fast;
    int icon;
  } cases[] = {
      {1, 0, 1, 1, false, 4}, {0, 1, 0, 0, false, 5}, {0, 1, 1, 1, true, 5}, {0, 1, 1, 0, true, -1},
      {0, 1, 1, 0, false, 3}, {0, 0, 1, 1, false, 2}, {1, 0, 1, 0, false, 0}, {0, 2, 1, 2, false, 0},
  };
  for (const Case& c : cases) {
    // Zero-initialised so that only the four fields the case sets can influence the icon.
    MovieInfo m{};
    m.audioOnly = c.audioOnly;
    m.videoSupported = uint16_t(c.videoSupported);
    m.audioCount = uint16_t(c.audioCount);
    m.audio[0].supported = uint16_t(c.audioSupported);
    EXPECT_EQ(ChooseRowIcon(m, c.fast), c.icon);
  }
}

}  // namespace
}  // namespace mv
