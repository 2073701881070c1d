/*
 * Runs ffprobe through MadeMedia, so its JSON is kept beside the media and reused while the recipe
 * holds. It converts ffprobe's fraction strings into the reader's milli and hundredths units, and
 * tallies agreement per field. CheckVideoMatrixFile ties these together: it makes one file with
 * ffmpeg, probes it, reads it with the container reader under test, and passes each comparison to
 * Agreement::Check. Check counts the comparison and raises a non-fatal test failure when it
 * disagrees. Print reports the totals of every Check made so far.
 */
#include "support/FfprobeAgreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/ReadContainerFile.h"
#include "support/TestSupport.h"

namespace mv::test {

namespace {

// The kept name differs between the plain run and the chapter run (".json" or ".chapters.json"),
// so both outputs for one file can sit in the folder at once.
Json RunFfprobe(const MadeMedia& media, const std::string& name, const std::string& kept, bool chapters) {
  const std::string path = (media.path() / name).string();
  std::vector<std::string> argv = {"ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_format"};
  if (chapters) argv.push_back("-show_chapters");
  argv.push_back(path);
  std::string output;
  // A failed run yields a Null value, which callers catch by asserting that "streams" is an array.
  if (media.Output(kept, argv, output) != 0) return {};
  return Json::Parse(output);
}

}  // namespace

Json Ffprobe(const MadeMedia& media, const std::string& name) { return RunFfprobe(media, name, name + ".json", false); }

Json FfprobeWithChapters(const MadeMedia& media, const std::string& name) {
  return RunFfprobe(media, name, name + ".chapters.json", true);
}

uint32_t FfprobeRateMilli(const std::string& fraction) {
  const size_t slash = fraction.find('/');
  if (slash == std::string::npos) return 0;
  const double den = std::atof(fraction.c_str() + slash + 1);
  return den > 0 ? static_cast<uint32_t>(std::atof(fraction.c_str()) * 1000 / den + 0.5) : 0;
}

double FfprobeAspect100(const std::string& ratio) {
  const size_t colon = ratio.find(':');
  if (colon == std::string::npos) return 0;
  const double den = std::atof(ratio.c_str() + colon + 1);
  return den > 0 ? std::atof(ratio.c_str()) * 100 / den : 0;
}

void Agreement::Check(const std::string& field, bool agrees, const std::string& file, const std::string& detail) {
  // operator[] creates a {0, 0} pair on a field's first check; first counts agreements, second
  // counts every check.
  auto& [agreed, total] = counts_[field];
  ++total;
  if (agrees) ++agreed;
  // EXPECT rather than ASSERT, so a disagreeing field still lets the file's remaining fields be
  // checked and counted.
  EXPECT_TRUE(agrees) << file << ": " << field << " " << detail;
}

void Agreement::Print() const {
  for (const auto& [field, count] : counts_) std::printf("agreement %-12s %d/%d\n", field.c_str(), count.first, count.second);
}

void CheckVideoMatrixFile(const MadeMedia& media, const VideoMatrixFile& f, Agreement& agreement) {
  const std::string path = (media.path() / f.name).string();
  const std::string& name = f.name;
  // The pattern size stays at 64x48 and only the rate varies. The inputs come first, then -t and
  // the encoding options, which ffmpeg applies to the output path that follows them.
  std::vector<std::string> cmd = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=" + f.rate};
  if (!f.audioSource.empty()) cmd.insert(cmd.end(), {"-f", "lavfi", "-i", f.audioSource});
  cmd.insert(cmd.end(), {"-t", f.seconds});
  cmd.insert(cmd.end(), f.options.begin(), f.options.end());
  cmd.push_back(path);
  std::string log;
  // Make skips ffmpeg when the same command made the file before; ASSERT returns from this
  // function, so nothing is probed or read when making failed.
  ASSERT_EQ(media.Make(path, cmd, &log), 0) << name << ": " << log;

  const Json probe = Ffprobe(media, f.name);
  ASSERT_EQ(probe["streams"].kind(), Json::Kind::Array) << name;
  MovieInfo info{};
  const ReaderRun run = ReadContainerFile(f.reader, Wide(path), info);
  ASSERT_EQ(run.result.failure, ReadFailure::kNone) << name;

  // ffprobe quotes the duration (for example "2.000000"), which number() still parses; a gap of up
  // to one second counts as agreement.
  agreement.Check("duration", std::abs(probe["format"]["duration"].number() - info.duration) <= 1, name,
                  probe["format"]["duration"].text() + " vs " + std::to_string(info.duration));
  for (const Json& stream : probe["streams"].items()) {
    if (stream["codec_type"].text() == "video") {
      if (f.codecName)
        agreement.Check("codec", stream["codec_name"].text() == f.codecName && info.videoFourCC == std::string(f.fourCC), name,
                        stream["codec_name"].text() + " vs " + info.videoFourCC);
      else
        agreement.Check("fourcc", stream["codec_tag_string"].text() == info.videoFourCC, name,
                        stream["codec_tag_string"].text() + " vs " + info.videoFourCC);
      agreement.Check("width", stream["width"].number() == info.width, name, stream["width"].text());
      agreement.Check("height", stream["height"].number() == info.height, name, stream["height"].text());
      const uint32_t fps = FfprobeRateMilli(stream["r_frame_rate"].text());
      // Written as two additions rather than a subtraction because both values are unsigned; a gap
      // of one milli-frame either way agrees, e.g. 29970 against 29971.
      agreement.Check("fps", fps + 1 >= info.frameRateMilli && info.frameRateMilli + 1 >= fps, name,
                      stream["r_frame_rate"].text() + " vs " + std::to_string(info.frameRateMilli));
      if (f.aspect) {
        const double theirs = FfprobeAspect100(stream["display_aspect_ratio"].text());
        // When the reader states no aspect (0), square pixels are assumed: 64x48 gives 133.33,
        // which matches ffprobe's "4:3".
        const double ours = info.aspectRatio100 ? info.aspectRatio100 : info.width * 100.0 / info.height;
        agreement.Check("aspect", std::abs(theirs - ours) <= 1, name, stream["display_aspect_ratio"].text() + " vs " + std::to_string(ours));
      }
    } else if (stream["codec_type"].text() == "audio") {
      // The command adds at most one audio input, so each audio stream ffprobe lists is compared
      // with the reader's first audio entry.
      agreement.Check("channels", stream["channels"].number() == info.audio[0].channels, name,
                      stream["channels"].text() + " vs " + std::to_string(info.audio[0].channels));
      agreement.Check("sample rate", stream["sample_rate"].number() == info.audio[0].sampleRate, name,
                      stream["sample_rate"].text() + " vs " + std::to_string(info.audio[0].sampleRate));
    }
  }
}

}  // namespace mv::test
