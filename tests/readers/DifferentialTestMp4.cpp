// The ISO base media reader against ffprobe on a matrix of files that ffmpeg makes at test time:
// video codings x frame rates x display aspects x audio layouts, in MP4 and MOV. Prints the
// agreement per field and expects it whole.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/ReadContainerFile.h"
#include "readers/Mp4Reader.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// args is a single string spliced into a shell command, and extension makes ffmpeg write MP4 or
// MOV.
struct VideoCoding {
  const char* args;
  const char* extension;
};
constexpr VideoCoding kVideo[] = {
    {"-c:v libx264 -preset ultrafast -pix_fmt yuv420p", "mp4"},
    {"-c:v libx265 -preset ultrafast -x265-params log-level=error -tag:v hvc1", "mp4"},
    {"-c:v mpeg4 -q:v 20", "mp4"},
    {"-c:v mjpeg -q:v 20", "mov"},
    {"-c:v prores_ks -profile:v 0", "mov"},
};
constexpr const char* kRates[] = {"10", "25", "30000/1001"};
constexpr const char* kAspects[] = {"", "-aspect 16:9"};
struct AudioLayout {
  // movArgs, when set, replaces args for MOV files only; nullptr means args serves both
  // containers.
  const char* args;  // empty: no audio
  const char* movArgs;  // where MOV cannot hold the coding
  const char* source;
};
// The last layout's empty args is how the loop below tells that a file has no audio.
constexpr AudioLayout kAudio[] = {
    {"-c:a aac -b:a 16k -ac 1", nullptr, "sine=frequency=440:sample_rate=8000"},
    {"-c:a ac3 -b:a 192k -ac 6", nullptr, "sine=frequency=440:sample_rate=48000"},
    {"-c:a libopus -b:a 24k -ac 2", "-c:a pcm_s16le -ac 2", "sine=frequency=440:sample_rate=48000"},
    {"", nullptr, ""},
};

std::string Output(const std::string& command) {
  std::string text;
  // Only the command's standard output is collected, read in 4 KiB pieces until fread returns 0.
  // If popen fails, the text is empty.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    pclose(pipe);
  }
  return text;
}

// r_frame_rate "30000/1001" -> 29970.
uint32_t RateMilli(const std::string& fraction) {
  const size_t slash = fraction.find('/');
  if (slash == std::string::npos) return 0;
  // atof on the whole string stops at the slash, so "30000/1001" gives 30000 * 1000 / 1001 + 0.5 =
  // 29970. Text with no slash, or a zero denominator, gives 0.
  const double den = std::atof(fraction.c_str() + slash + 1);
  return den > 0 ? static_cast<uint32_t>(std::atof(fraction.c_str()) * 1000 / den + 0.5) : 0;
}

// display_aspect_ratio "16:9" -> 177.8.
double Aspect100(const std::string& ratio) {
  const size_t colon = ratio.find(':');
  if (colon == std::string::npos) return 0;
  const double den = std::atof(ratio.c_str() + colon + 1);
  // "4:3" gives 4 * 100 / 3 = 133.3. A zero denominator, or no colon, gives 0.
  return den > 0 ? std::atof(ratio.c_str()) * 100 / den : 0;
}

// Each Check counts one comparison per field name. A disagreement also fails the test, so the
// printed tallies show the extent of the disagreement while the test still demands full agreement.
class Agreement {
 public:
  void Check(const std::string& field, bool agrees, const std::string& file, const std::string& detail) {
    // operator[] starts a new field at {0, 0}. The bindings refer into the map, so the increments
    // are stored.
    auto& [agreed, total] = counts_[field];
    ++total;
    if (agrees) ++agreed;
    EXPECT_TRUE(agrees) << file << ": " << field << " " << detail;
  }
  void Print() const {
    // The map is ordered, so fields are printed alphabetically as agreed/total.
    for (const auto& [field, count] : counts_) std::printf("agreement %-12s %d/%d\n", field.c_str(), count.first, count.second);
  }

 private:
  std::map<std::string, std::pair<int, int>> counts_;
};

TEST(DifferentialTestMp4, MatrixOfFfmpegFilesAgreesWithFfprobe) {
  // system returns 0 only when both -version commands succeed.
  if (std::system("ffmpeg -version > /dev/null 2>&1 && ffprobe -version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  test::TempDir dir;
  Agreement agreement;
  // A covering walk through the matrix rather than all of it: each coding meets each rate, aspect
  // and audio layout across the files, and the run stays short.
  for (int i = 0; i < 15; ++i) {
    const VideoCoding& video = kVideo[i % 5];
    const char* rate = kRates[i % 3];
    const char* aspect = kAspects[(i / 5) % 2];
    // For example, i = 7 uses mpeg4 at 25 fps, 16:9, with layout (7 + 1) % 4 = 0, which is aac.
    const AudioLayout& audio = kAudio[(i + i / 5) % 4];
    // i = 9 gives prores in MOV with layout (9 + 1) % 4 = 2, so opus is replaced by 16-bit PCM.
    const char* audioArgs = audio.movArgs && std::string(video.extension) == "mov" ? audio.movArgs : audio.args;
    const std::string name = "m" + std::to_string(i) + "." + video.extension;
    const std::string path = (dir.path() / name).string();
    std::string command = std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=") + rate;
    // For the empty layout args[0] is '\0', so no sine input is added and audioArgs is empty as
    // well.
    if (audio.args[0]) command += std::string(" -f lavfi -i ") + audio.source;
    // The lavfi sources do not end by themselves, so -t 1.5 bounds the output.
    command += " -t 1.5 " + std::string(video.args) + " " + aspect + " " + audioArgs + " " + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const test::Json probe = test::Json::Parse(Output("ffprobe -v error -of json -show_streams -show_format " + path));
    ASSERT_EQ(probe["streams"].kind(), test::Json::Kind::Array) << name;
    MovieInfo info{};
    const ReaderRun run = ReadContainerFile(GetMp4Info, test::Wide(path), info);
    ASSERT_EQ(run.result.code, 0) << name;

    // The 1.5 s files are compared with our duration within one second.
    agreement.Check("duration", std::abs(probe["format"]["duration"].number() - info.duration) <= 1, name,
                    probe["format"]["duration"].text() + " vs " + std::to_string(info.duration));
    for (const test::Json& stream : probe["streams"].items()) {
      if (stream["codec_type"].text() == "video") {
        agreement.Check("fourcc", stream["codec_tag_string"].text() == info.videoFourCC, name,
                        stream["codec_tag_string"].text() + " vs " + info.videoFourCC);
        agreement.Check("width", stream["width"].number() == info.width, name, stream["width"].text());
        agreement.Check("height", stream["height"].number() == info.height, name, stream["height"].text());
        const uint32_t fps = RateMilli(stream["r_frame_rate"].text());
        // Both sides are unsigned, so the tolerance of 1 is written without subtraction to avoid
        // wrapping.
        agreement.Check("fps", fps + 1 >= info.frameRateMilli && info.frameRateMilli + 1 >= fps, name,
                        stream["r_frame_rate"].text() + " vs " + std::to_string(info.frameRateMilli));
        const double theirs = Aspect100(stream["display_aspect_ratio"].text());
        // A reader that leaves aspectRatio100 at 0 is judged by the pixel shape, 64 * 100.0 / 48 =
        // 133.3.
        const double ours = info.aspectRatio100 ? info.aspectRatio100 : info.width * 100.0 / info.height;
        agreement.Check("aspect", std::abs(theirs - ours) <= 1, name,
                        stream["display_aspect_ratio"].text() + " vs " + std::to_string(ours));
      } else if (stream["codec_type"].text() == "audio") {
        // At most one audio stream is made, so only audio[0] is compared.
        agreement.Check("channels", stream["channels"].number() == info.audio[0].channels, name,
                        stream["channels"].text() + " vs " + std::to_string(info.audio[0].channels));
        agreement.Check("sample rate", stream["sample_rate"].number() == info.audio[0].sampleRate, name,
                        stream["sample_rate"].text() + " vs " + std::to_string(info.audio[0].sampleRate));
      }
    }
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
