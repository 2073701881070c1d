/*
 * Tests DeriveValues, which fills the fields of a MovieInfo that the reader left zero, asks the
 * codec checks about installed decoders, names codecs from the codec database and finishes with
 * the quality rating. The tests also call QualityRating and AspectText directly. The fixture loads
 * a small codec database into process-wide state and sets up fake codec checks in SetUp; global
 * state is reset on both sides of each test. The table-driven test starts each case from a blank
 * record and checks the derived fields with worked numbers.
 */
#include "readers/ContainerTable.h"
#include "core/Analysis.h"
#include "core/DeriveValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codecdb/CodecDatabase.h"
#include "core/ReadContainerFile.h"
#include "text/TextField.h"
#include "support/FakeCodecChecks.h"
#include "support/TestSupport.h"
#include "sys/CodecChecks.h"

namespace mv {
namespace {

// Every test runs with a codec database of a few entries, codec checks that answer from a table and
// the built-in quality thresholds.
class DeriveValuesTest : public ::testing::Test {
 protected:
  // Only opening section tags are written. XXXX and 0000 come first in their sections, so they are
  // the fallback entries that unknown codes are given.
  void SetUp() override {
    test::ResetGlobalState();
    data_.Write("codecs.xml",
                "<VideoCodecs>\n"
                "<Codec><Code>XXXX</Code><Name>Unknown video</Name><Url>http://v/unknown</Url></Codec>\n"
                "<Codec><Code>DIVX</Code><Name>DivX</Name><Url>http://v/divx</Url></Codec>\n"
                "<AudioCodecs>\n"
                "<Codec><Code>0000</Code><Name>Unknown audio</Name><Url>http://a/unknown</Url></Codec>\n"
                "<Codec><Code>0055</Code><Name>MP3 from the database</Name><Url>http://a/mp3</Url></Codec>\n"
                "<Codec><Code>2000</Code><Name>AC-3 from the database</Name><Url>http://a/ac3</Url></Codec>\n");
    ASSERT_EQ(LoadCodecDatabase(data_.path().string()), 0);
    // DIVX is installed with a driver, 0x0055 has a system name, and 0x2000 is installed with an
    // empty name, which leaves its naming to the database. XVID and 0x0161 are absent, so they
    // count as not installed.
    checks_.videoDrivers[sys::FourCCFromText("DIVX")] = "libgstlibav.so";
    checks_.audioNames[0x0055] = "MPEG-1 layer 3";
    checks_.audioNames[0x2000] = "";  // installed, but the system has no name for it
  }
  void TearDown() override { test::ResetGlobalState(); }

  // Uses the fixture's checks and thresholds; tests that change quality_ therefore change what
  // Derive rates with.
  void Derive() { DeriveValues(m_, &checks_, quality_); }
  // The rating with the record's container's divisor, as the analysis asks for it.
  uint16_t Rate() const {
    // Passes the descriptor's videoScoreDivisor when the record's container code is in the table.
    // Otherwise the overload without a divisor is used, which also covers the blank record's
    // container code when the table has no entry for it.
    for (const ContainerDescriptor& c : Containers())
      if (c.code == m_.containerType) return QualityRating(m_, quality_, c.videoScoreDivisor);
    return QualityRating(m_, quality_);
  }

  test::TempDir data_;
  test::FakeCodecChecks checks_;
  QualityThresholds quality_;
  MovieInfo m_{};
};

// A case has a label for SCOPED_TRACE, a function that sets up the record and a function that
// checks it after Derive.
struct DeriveCase {
  const char* what;
  std::function<void(MovieInfo&)> given;
  std::function<void(const MovieInfo&)> expect;
};

TEST_F(DeriveValuesTest, FillsTheGapsStepByStep) {
  const DeriveCase cases[] = {
      {"only picture size, frame rate and play time",
       [](MovieInfo& m) {
         SetText(m.videoFourCC, "DIVX");
         // 25 fps for 3600 s gives 90000 frames. 720*100/576 = 125, shown as "5:4". The video size
         // is 1000000 - 2048 = 997952, and 997952 / 3600 = 277 bytes per second.
         m.width = 720, m.height = 576, m.frameRateMilli = 25000, m.duration = 3600;
         m.fileSize = 1000000, m.headerSize = 2048;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.videoDuration, 3600u);
         EXPECT_EQ(m.frameCount, 90000u);
         EXPECT_EQ(m.aspectRatio100, 125);
         EXPECT_STREQ(m.aspectRatioText, "5:4");
         EXPECT_EQ(m.videoSize, 1000000u - 2048u) << "no audio: all but the header is video";
         EXPECT_EQ(m.videoByteRate, (1000000u - 2048u) / 3600u);
         EXPECT_EQ(m.audioOnly, 0);
       }},
      {"a single audio stream of 30 s in a two-hour video takes the video's play time",
       [](MovieInfo& m) {
         SetText(m.videoFourCC, "DIVX");
         // 180000 frames at 25 fps make 7200 s of video, which the lone audio stream takes over
         // its own 30 s.
         m.frameCount = 180000, m.frameRateMilli = 25000, m.audioCount = 1, m.audio[0].duration = 30;
       },
       [](const MovieInfo& m) { EXPECT_EQ(m.audio[0].duration, 7200u); }},
      {"the same stream beside a second one keeps its 30 s and lends them to it",
       [](MovieInfo& m) {
         SetText(m.videoFourCC, "DIVX");
         // With a second stream present, the first keeps its 30 s and the second, which had none,
         // is given them too.
         m.frameCount = 180000, m.frameRateMilli = 25000, m.audioCount = 2, m.audio[0].duration = 30;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.audio[0].duration, 30u);
         EXPECT_EQ(m.audio[1].duration, 30u);
         EXPECT_EQ(m.videoDuration, 7200u);
       }},
      {"two streams with byte rates: both sizes computed and summed",
       [](MovieInfo& m) {
         m.duration = 100, m.audioCount = 2;
         // 16000*100 = 1,600,000 and 8000*100 = 800,000, giving a total of 2,400,000; 48000 Hz *
         // 100 s = 4,800,000 samples.
         m.audio[0].byteRate = 16000, m.audio[1].byteRate = 8000, m.audio[1].sampleRate = 48000;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.audio[0].size, 1600000u);
         EXPECT_EQ(m.audio[1].size, 800000u);
         EXPECT_EQ(m.audioSize, 2400000u);
         EXPECT_EQ(m.audio[1].sampleCount, 4800000u);
       }},
      {"a size the reader gave stays out of the total; a rate follows from size and time",
       [](MovieInfo& m) {
         m.duration = 100, m.audioCount = 2;
         // Sizes the reader gave are not added to audioSize, so the total stays 0; the second rate
         // is derived as 50000 / 100 = 500.
         m.audio[0].byteRate = 16000, m.audio[0].size = 123, m.audio[1].size = 50000;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.audio[0].size, 123u);
         EXPECT_EQ(m.audio[1].byteRate, 500u);
         EXPECT_EQ(m.audioSize, 0u);
       }},
      {"five streams: the first slot's size counts once more for each stream without a slot",
       [](MovieInfo& m) {
         m.duration = 10, m.audioCount = 5;
         // Slot 1 gives 10*10 = 100 and slot 2 gives 20*10 = 200. Streams 4 and 5 have no slot, so
         // slot 0's 1000 bytes are added once for each, while slot 0 itself, a given size, is not
         // counted.
         m.audio[0].size = 1000, m.audio[1].byteRate = 10, m.audio[2].byteRate = 20;
       },
       [](const MovieInfo& m) { EXPECT_EQ(m.audioSize, 100u + 200u + 2u * 1000u); }},
      {"a stated rate above the kept one: a stream is never larger than the file less header and the streams before",
       [](MovieInfo& m) {
         // An Ogg Vorbis file of 30,517 bytes whose nominal 112 kbit/s over 3 s would make 42,000.
         m.duration = 3, m.audioCount = 2, m.audio[0].byteRate = 14000, m.audio[1].byteRate = 1000;
         // 14000*3 = 42000 exceeds 30517 - 4000 = 26517, so the first stream is capped at 26517;
         // that leaves nothing for the second stream's 1000*3 = 3000.
         m.fileSize = m.fileSize64 = 30517, m.headerSize = 4000;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.audio[0].size, 30517u - 4000u);
         EXPECT_EQ(m.audio[1].size, 0u);
         EXPECT_EQ(m.audioSize, 30517u - 4000u);
       }},
      {"a claimed size smaller than the audio leaves no video, never a wrapped size",
       [](MovieInfo& m) {
         m.duration = 10, m.audioCount = 1, m.audio[0].byteRate = 200;
         // 200*10 = 2000 bytes of audio are more than 1000 - 100, so the subtraction would go
         // below zero.
         m.calcSize = 1000, m.headerSize = 100;
       },
       [](const MovieInfo& m) { EXPECT_EQ(m.videoSize, 0u); }},
      {"an audio-only file whose header rate exceeds its data: no video size below zero",
       [](MovieInfo& m) {
         m.duration = 60, m.audioCount = 1, m.audio[0].formatTag = 0x55, m.audio[0].byteRate = 16000;
         // 16000*60 = 960000 bytes, almost twice the 500000-byte file.
         m.calcSize = 500000, m.headerSize = 2048, m.fileSize = 500000, m.fileSize64 = 500000;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.videoSize, 0u);
         EXPECT_EQ(m.videoByteRate, 0u);
       }},
      {"a file past 4 GiB: the video size comes from the whole size, capped to 32 bits",
       [](MovieInfo& m) {
         m.duration = 1000, m.audioCount = 1, m.audio[0].byteRate = 1000;
         // 4 GiB + 5,000,000 less a 1,000,000-byte header and 1000*1000 bytes of audio leaves 4
         // GiB + 3,000,000, which does not fit in 32 bits.
         m.fileSize64 = (4ull << 30) + 5'000'000, m.fileSize = 5'000'000, m.headerSize = 1'000'000;
       },
       [](const MovieInfo& m) { EXPECT_EQ(m.videoSize, UINT32_MAX) << "4 GiB + 3 MB: capped, not 3 MB"; }},
      {"exactly 4 GiB without audio: the video size is all but the header, capped to 32 bits",
       [](MovieInfo& m) {
         SetText(m.videoFourCC, "DIVX");
         // (4 GiB) - 10 = 4294967286 still fits in 32 bits, so no cap applies.
         m.duration = 100, m.fileSize64 = 4ull << 30, m.fileSize = 0, m.headerSize = 10;
       },
       [](const MovieInfo& m) { EXPECT_EQ(m.videoSize, (4ull << 30) - 10); }},
      {"the file size is used only when it exceeds the audio",
       [](MovieInfo& m) {
         // The audio's 2000 bytes exceed the 1500-byte file, so neither videoSize nor calcSize is
         // set.
         m.duration = 10, m.audioCount = 1, m.audio[0].byteRate = 200, m.fileSize = 1500;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.videoSize, 0u);
         EXPECT_EQ(m.calcSize, 0u);
       }},
      {"sizes from the file, then the claimed size from the parts",
       [](MovieInfo& m) {
         // 10000 - 500 - 2000 = 7500 bytes of video over 10 s gives 750 bytes per second.
         m.duration = 10, m.audioCount = 1, m.audio[0].byteRate = 200, m.fileSize = 10000, m.headerSize = 500;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.videoSize, 10000u - 500u - 2000u);
         EXPECT_EQ(m.calcSize, 10000u);
         EXPECT_EQ(m.videoByteRate, 750u);
       }},
      {"an unknown first audio time takes the video's in all three slots, whatever they held",
       [](MovieInfo& m) {
         SetText(m.videoFourCC, "DIVX");
         // 2500 frames at 25 fps are 100 s. Slot 0 has no time, so all three slots take 100 s,
         // overwriting the 50 and the 7.
         m.frameCount = 2500, m.frameRateMilli = 25000, m.audioCount = 2, m.audio[1].duration = 50;
         m.audio[2].duration = 7;
       },
       [](const MovieInfo& m) {
         EXPECT_EQ(m.videoDuration, 100u);
         for (const auto& a : m.audio) EXPECT_EQ(a.duration, 100u);
         EXPECT_EQ(m.duration, 100u);
       }},
      {"frame rate from frame count and play time",
       [](MovieInfo& m) { m.frameCount = 2997, m.videoDuration = 100; },
       [](const MovieInfo& m) { EXPECT_EQ(m.frameRateMilli, 29970u); }},
      {"products keep their low 32 bits",
       [](MovieInfo& m) { m.videoByteRate = 0x10000, m.videoDuration = 0x10001, m.audioCount = 1; },
       [](const MovieInfo& m) { EXPECT_EQ(m.videoSize, 0x10000u) << "0x100010000 kept to 32 bits"; }},
      {"no video: audio only, play time from size and byte rate",
       [](MovieInfo& m) {
         // Without a FourCC the record counts as audio only. 441000 bytes / 44100 bytes per second
         // is 10 s, and 44100 Hz * 10 s = 441000 samples.
         m.audioCount = 1, m.audio[0].formatTag = 0x55, m.audio[0].size = 441000, m.audio[0].byteRate = 44100;
         m.audio[0].sampleRate = 44100;
       },
       [](const MovieInfo& m) {
         EXPECT_NE(m.audioOnly, 0);
         EXPECT_EQ(m.audio[0].duration, 10u);
         EXPECT_EQ(m.duration, 10u);
         EXPECT_EQ(m.audio[0].sampleCount, 441000u);
         EXPECT_EQ(m.aspectRatio100, 0);
         EXPECT_STREQ(m.aspectRatioText, "");
       }},
  };
  // Only the record is reset between cases; the database, checks and thresholds carry over from
  // SetUp.
  for (const DeriveCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_ = MovieInfo{};
    c.given(m_);
    Derive();
    c.expect(m_);
  }
}

TEST_F(DeriveValuesTest, AsksTheSystemAndNamesFromTheDatabase) {
  SetText(m_.videoFourCC, "DIVX");
  m_.audioCount = 3;
  m_.audio[0].formatTag = 0x0055;  // installed, named by the system
  m_.audio[1].formatTag = 0x2000;  // installed without a name: the database names it
  m_.audio[2].formatTag = 0x0161;  // not installed, not in the database
  Derive();
  EXPECT_EQ(m_.videoSupported, 1);
  EXPECT_STREQ(m_.videoDriver, "libgstlibav.so");
  EXPECT_STREQ(m_.videoCodecName, "DivX");
  EXPECT_STREQ(m_.videoCodecUrl, "http://v/divx");
  EXPECT_EQ(m_.audio[0].supported, 1);
  EXPECT_STREQ(m_.audio[0].codecName, "MPEG-1 layer 3");
  EXPECT_STREQ(m_.audio[0].codecUrl, "http://a/mp3");
  EXPECT_EQ(m_.audio[1].supported, 1);
  EXPECT_STREQ(m_.audio[1].codecName, "AC-3 from the database");
  EXPECT_EQ(m_.audio[2].supported, 0);
  EXPECT_STREQ(m_.audio[2].codecName, "Unknown audio");
  EXPECT_STREQ(m_.audio[2].codecUrl, "http://a/unknown");

  // Flags already set (fast analyse: 2) are not asked again; names already there stay.
  m_ = MovieInfo{};
  // The query counters are reset so that only this Derive's questions are counted. Flags already
  // at 2 are not asked again, and slot 1 has no tag to ask about.
  checks_.videoQueries = checks_.audioQueries = 0;
  SetText(m_.videoFourCC, "XVID");
  SetText(m_.videoCodecName, "From the file");
  m_.videoSupported = 2;
  m_.audioCount = 2;
  m_.audio[0].formatTag = 0x0055;
  m_.audio[0].supported = 2;
  SetText(m_.audio[0].codecName, "Reader's name");
  Derive();
  EXPECT_EQ(checks_.videoQueries + checks_.audioQueries, 0) << "slot 1 has no tag: nothing to ask";
  EXPECT_EQ(m_.videoSupported, 2);
  EXPECT_STREQ(m_.videoCodecName, "From the file");
  // The name from the file stays, but the URL still comes from the database's fallback entry.
  EXPECT_STREQ(m_.videoCodecUrl, "http://v/unknown");
  EXPECT_STREQ(m_.audio[0].codecName, "Reader's name");
  // A slot without a format tag stays unnamed rather than taking the fallback name.
  EXPECT_STREQ(m_.audio[1].codecName, "");

  // Not installed: 0, and no driver.
  m_ = MovieInfo{};
  // XVID is not in the fake's driver map.
  SetText(m_.videoFourCC, "XVID");
  Derive();
  EXPECT_EQ(m_.videoSupported, 0);
  EXPECT_STREQ(m_.videoDriver, "");
}

TEST_F(DeriveValuesTest, AspectRatiosAndTheirTexts) {
  // The ratio is width*100/height, truncated: 1280*100/720 = 177 and 1000*100/775 = 129. Values
  // that match a table row get that row's label, such as 240 as "2.21:1"; others are shown with
  // two decimals and ":1". A negative height gives 0 and no text.
  const struct {
    int32_t width, height;
    uint16_t ratio;
    const char* text;
  } cases[] = {{720, 576, 125, "5:4"},     {720, 480, 150, "4:3"},      {1280, 720, 177, "16:9"},
               {1920, 800, 240, "2.21:1"}, {500, 500, 100, "1.00:1"},   {1000, 775, 129, "1.29:1"},
               {1050, 1000, 105, "1.05:1"}, {2000, 800, 250, "2.50:1"}, {720, -576, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    m_ = MovieInfo{};
    m_.width = c.width, m_.height = c.height;
    Derive();
    EXPECT_EQ(m_.aspectRatio100, c.ratio);
    EXPECT_STREQ(m_.aspectRatioText, c.text);
  }
  // "655.35:1" has 8 characters, and the text is cut to 7.
  EXPECT_EQ(AspectText(65535), "655.35:") << "cut to 7 characters";
  // The label set here replaces the text for 240 and is cut to the same 7 characters.
  SetWidestAspectLabel("Breitwand");
  EXPECT_EQ(AspectText(240), "Breitwa");
  EXPECT_EQ(AspectText(200), "2.00:1") << "200 falls between the rows";
}

TEST_F(DeriveValuesTest, QualityRatingWorkedExamples) {
  // 25 fps, 640 wide, 1000 kbit/s video, 128 kbit/s audio: 10 + 30 + 10 + 6.
  m_.frameRateMilli = 25000, m_.width = 640, m_.videoByteRate = 125000, m_.audio[0].byteRate = 16000;
  EXPECT_EQ(Rate(), 56);
  // The same as MPEG: the video bit-rate part is halved.
  m_.containerType = kContainerMpeg;
  // The MPEG divisor halves the video bit-rate part from 10 to 5, so 56 becomes 51.
  EXPECT_EQ(Rate(), 51);
  // No video bit rate: half the width weight stands in (halved again for MPEG).
  m_.videoByteRate = 0;
  // Half the width weight of 30 is 15, and halving it again for MPEG gives 7 in integer
  // arithmetic.
  EXPECT_EQ(Rate(), 10 + 30 + 7 + 6);
  m_.containerType = kContainerAvi;
  EXPECT_EQ(Rate(), 10 + 30 + 15 + 6);
  // No audio byte rate: half the audio weight. A width below the range scores 0.
  m_.audio[0].byteRate = 0, m_.width = 100;
  // The width of 100 is below the range and scores 0; the audio part, at half its weight, is 10.
  EXPECT_EQ(Rate(), 10 + 0 + 15 + 10);
  // A width beyond any range scores the full weight, never a wrapped negative.
  m_.width = 0x7FFFFFFF;
  // The largest positive width still scores the full 30.
  EXPECT_EQ(Rate(), 10 + 30 + 15 + 10);

  // Audio only, 44.1 kHz and 128 kbit/s: 26 + 20; without a byte rate the bit rate adds 0.
  m_ = MovieInfo{};
  m_.audio[0].sampleRate = 44100, m_.audio[0].byteRate = 16000;
  // Without video, 44.1 kHz scores 26 and 128 kbit/s scores 20.
  EXPECT_EQ(Rate(), 46);
  m_.audio[0].byteRate = 0;
  EXPECT_EQ(Rate(), 26);

  // DeriveValues ends with the rating.
  m_ = MovieInfo{};
  // audioCount is set so that DeriveValues treats the record as audio only; its rating matches the
  // 46 above.
  m_.audioCount = 1, m_.audio[0].sampleRate = 44100, m_.audio[0].byteRate = 16000;
  Derive();
  EXPECT_EQ(m_.quality, 46);
}

TEST_F(DeriveValuesTest, QualityRatingFollowsTheThresholdsItIsGiven) {
  m_.frameRateMilli = 25000, m_.width = 640, m_.videoByteRate = 125000, m_.audio[0].byteRate = 16000;
  quality_.videoWidth.perc = 60;
  // Raising the width weight to 60 raises the width part from 30 to 60; the other parts are
  // unchanged.
  EXPECT_EQ(Rate(), 10 + 60 + 10 + 6);
  // Min = Max scores 0 for that part.
  quality_ = {};
  quality_.videoFramerate.min = quality_.videoFramerate.max = 25;
  // The frame rate of 25 equals both bounds, so that part scores 0 instead of 10.
  EXPECT_EQ(Rate(), 0 + 30 + 10 + 6);
  // The audio-only weight for the bit rate is what the frequency leaves of 100.
  m_ = MovieInfo{};
  m_.audio[0].sampleRate = 44100, m_.audio[0].byteRate = 24000;  // 192 kbit/s: the full rest
  quality_ = {};
  quality_.audioFreq.perc = 70;
  // With a frequency weight of 70, 44.1 kHz scores 46 and 192 kbit/s takes the remaining 30; with
  // a weight of 50 it is 33 + 50.
  EXPECT_EQ(Rate(), 46 + 30);
  quality_.audioFreq.perc = 50;
  EXPECT_EQ(Rate(), 33 + 50);
  // DeriveValues rates with the thresholds it is given.
  m_.audioCount = 1;
  // Called directly with the changed quality_, which is exactly what Derive would pass.
  DeriveValues(m_, &checks_, quality_);
  EXPECT_EQ(m_.quality, 33 + 50);
}

TEST_F(DeriveValuesTest, WithoutCodecChecksNoDecoderCountsAsInstalled) {
  SetText(m_.videoFourCC, "DIVX");
  m_.audioCount = 1;
  m_.audio[0].formatTag = 0x0055;
  // Without checks, no decoder counts as installed and both flags stay 0.
  DeriveValues(m_, nullptr, quality_);
  EXPECT_EQ(m_.videoSupported, 0);
  EXPECT_EQ(m_.audio[0].supported, 0);
  EXPECT_STREQ(m_.videoCodecName, "DivX") << "the database still names the codecs";
  EXPECT_STREQ(m_.audio[0].codecName, "MP3 from the database");
}

}  // namespace
}  // namespace mv
