// The WAV and Ogg readers (and LPCM in a DVD-style program stream) against ffprobe on a matrix of
// files ffmpeg makes at test time: codings x channel layouts x rates for the audio, frame rates x
// display aspects for Theora. Prints the agreement per field and format and expects it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "core/ReadContainerFile.h"
#include "readers/ContainerTable.h"
#include "support/MadeMedia.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// The lavfi audio source without its rate. The matrix appends the rate, e.g. kTone + "8000".
constexpr const char* kTone = "sine=frequency=440:sample_rate=";

// One file of the matrix. A Theora file without audio has an empty source; a WAV or Ogg audio file
// has an empty video.
struct MatrixFile {
  std::string name;
  std::vector<std::string> args;  // ffmpeg's, between its inputs and the output name
  std::string source;             // a lavfi audio source; empty: none
  std::string video;              // a lavfi video source; empty: none
};

// Splits on single spaces and drops the empty words that repeated spaces leave. For example, "-c:a
// pcm_u8 -ac 2" gives four words. The last word ends where find returns npos, clamped to the size.
std::vector<std::string> Split(const std::string& words) {
  std::vector<std::string> out;
  for (size_t at = 0; at < words.size();) {
    const size_t end = std::min(words.find(' ', at), words.size());
    if (end > at) out.push_back(words.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::vector<MatrixFile> Matrix() {
  std::vector<MatrixFile> files;
  // Adds an audio-only file: the args are split into words, and the source is the tone at the
  // given rate.
  const auto audio = [&](const std::string& name, const std::string& args, int rate) {
    files.push_back({name, Split(args), kTone + std::to_string(rate), ""});
  };
  // WAV: every coding ffmpeg writes there that the reader must tag, mono to 5.1.
  audio("s16.wav", "-c:a pcm_s16le -ac 1", 8000);
  audio("u8.wav", "-c:a pcm_u8 -ac 2", 11025);
  audio("s24-51.wav", "-c:a pcm_s24le -ac 6", 48000);
  audio("f32.wav", "-c:a pcm_f32le -ac 2", 44100);
  audio("alaw.wav", "-c:a pcm_alaw -ac 1", 8000);
  audio("mulaw.wav", "-c:a pcm_mulaw -ac 2", 8000);
  audio("adpcm-ms.wav", "-c:a adpcm_ms -ac 2", 22050);
  audio("adpcm-ima.wav", "-c:a adpcm_ima_wav -ac 1", 16000);
  audio("mp3.wav", "-c:a libmp3lame -b:a 64k -ac 2", 44100);
  audio("mp2.wav", "-c:a mp2 -b:a 64k -ac 1", 32000);
  audio("ac3-51.wav", "-c:a ac3 -b:a 192k -ac 6", 48000);
  // Forces the RF64 header layout even on a small file.
  audio("rf64.wav", "-c:a pcm_s16le -ac 2 -rf64 always", 22050);
  // Ogg audio.
  audio("vorbis.ogg", "-c:a libvorbis -ac 2", 44100);
  audio("opus-1.opus", "-c:a libopus -b:a 16k -ac 1", 48000);
  audio("opus-6.opus", "-c:a libopus -b:a 96k -ac 6", 48000);
  // Sets the Ogg muxer explicitly, because the .oga name alone does not choose it here.
  audio("flac.oga", "-c:a flac -ac 2 -f ogg", 44100);
  audio("speex-8k.spx", "-c:a libspeex -ac 1", 8000);
  audio("speex-32k.spx", "-c:a libspeex -ac 1", 32000);
  // Theora: frame rates x display aspects, alone and with audio.
  const std::string rates[] = {"24", "25", "30000/1001"};
  const std::string aspects[] = {"4:3", "16:9"};
  // n is incremented before it is tested, so the six files get n = 1 to 6. Only even n gets audio:
  // n = 4 (theora-3) gets stereo Opus, while n = 2 and n = 6 (theora-1, theora-5) get mono Vorbis.
  int n = 0;
  for (const std::string& rate : rates) {
    for (const std::string& aspect : aspects) {
      const std::string name = "theora-" + std::to_string(n++) + ".ogv";
      const std::string picture = "testsrc=size=64x48:rate=" + rate;
      std::string args = "-c:v libtheora -q:v 1 -aspect " + aspect;
      if (n % 2 == 0) args += n % 4 == 0 ? " -c:a libopus -b:a 16k -ac 2" : " -c:a libvorbis -ac 1";
      // The tone is added at 48000 Hz only for the files given audio options above.
      files.push_back({name, Split(args), n % 2 == 0 ? kTone + std::string("48000") : "", picture});
    }
  }
  // LPCM in a DVD-style program stream.
  files.push_back({"lpcm.vob", Split("-c:v mpeg2video -q:v 10 -c:a pcm_s16be -ac 2 -f vob"), kTone + std::string("48000"),
                   "testsrc=size=64x48:rate=25"});
  return files;
}

// ffprobe's compact output, one section a line: "stream|codec_name=...|..." -> its fields.
using Fields = std::map<std::string, std::string>;
// Runs ffprobe's compact writer over the listed stream and format fields. It returns each output
// line as its section name and its key=value fields, in ffprobe's order.
std::vector<std::pair<std::string, Fields>> Probe(const test::MadeMedia& media, const std::string& path) {
  std::string output;
  media.Output(std::filesystem::path(path).filename().string() + ".compact",
               {"ffprobe", "-v", "error", "-of", "compact", "-show_entries",
                "stream=codec_type,codec_name,codec_tag,width,height,r_frame_rate,display_aspect_ratio,channels,"
                "sample_rate:format=duration",
                path},
               output);
  std::vector<std::pair<std::string, Fields>> sections;
  // Newlines become spaces so that Split yields one item per line. A value that held a space would
  // be split across items.
  for (const std::string& line : Split([&] {
         std::string s = output;
         for (char& c : s) c = c == '\n' ? ' ' : c;
         return s;
       }())) {
    std::vector<std::string> parts;
    // The <= bound keeps a trailing empty part. parts[0] is always the section name, e.g.
    // "stream".
    for (size_t at = 0; at <= line.size();) {
      const size_t end = std::min(line.find('|', at), line.size());
      parts.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    Fields fields;
    for (size_t i = 1; i < parts.size(); ++i) {
      const size_t eq = parts[i].find('=');
      // Parts without '=' are ignored.
      if (eq != std::string::npos) fields[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
    }
    sections.push_back({parts[0], fields});
  }
  return sections;
}

// The format tag the record gives a coding ffprobe names.
uint16_t TagOf(const Fields& stream) {
  static const std::map<std::string, uint16_t> kTags = {
      {"vorbis", 0x674F}, {"opus", 0x704F}, {"flac", 0xF1AC}, {"speex", 0xA109}, {"pcm_dvd", 0x0001}};
  // Codings that ffprobe names in the table take its fixed tag. For the others, codec_tag is
  // parsed as hex: "0x0001" gives 1, since base 16 accepts the 0x prefix.
  const auto named = kTags.find(stream.at("codec_name"));
  if (named != kTags.end()) return named->second;
  return static_cast<uint16_t>(std::strtoul(stream.at("codec_tag").c_str(), nullptr, 16));
}

// Turns "num/den" or a plain number into thousandths. "30000/1001" gives 29970, because atof stops
// at '/', and "25" gives 25000. A zero or missing denominator after a slash gives 0.
uint32_t RateMilli(const std::string& fraction) {
  const size_t slash = fraction.find('/');
  const double den = slash == std::string::npos ? 1 : std::atof(fraction.c_str() + slash + 1);
  return den > 0 ? static_cast<uint32_t>(std::lround(std::atof(fraction.c_str()) * 1000 / den)) : 0;
}

struct Tally {
  int agree = 0, total = 0;
};

TEST(DifferentialWavOgg, AgreesWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "ffmpeg/ffprobe missing";
  const test::MadeMedia media("wav-ogg-matrix");
  std::map<std::string, std::map<std::string, Tally>> tallies;  // format -> field -> tally
  for (const MatrixFile& file : Matrix()) {
    SCOPED_TRACE(file.name);
    const std::string path = (media.path() / file.name).string();
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
    if (!file.video.empty()) argv.insert(argv.end(), {"-f", "lavfi", "-i", file.video});
    if (!file.source.empty()) argv.insert(argv.end(), {"-f", "lavfi", "-i", file.source});
    // -t 1 keeps every file to one second; -strict -2 lets ffmpeg use encoders it marks
    // experimental.
    argv.insert(argv.end(), {"-t", "1", "-strict", "-2"});
    argv.insert(argv.end(), file.args.begin(), file.args.end());
    argv.push_back(path);
    ASSERT_EQ(media.Make(path, argv), 0);

    MovieInfo info{};
    std::vector<uint8_t> head(128);
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr);
      // Shrinks the head to what was read, for files shorter than 128 bytes.
      head.resize(std::fread(head.data(), 1, head.size(), f));
      std::fclose(f);
    }
    // Picks the container from its signature bytes, not from the file name. Its name is the key
    // for the tallies.
    const ContainerDescriptor* container = ScanSignature(ByteView(head), Containers());
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->reader, nullptr);
    const ReaderRun run = ReadContainerFile(container->reader, test::Wide(path), info);
    EXPECT_EQ(run.result.failure, ReadFailure::kNone);

    const std::string format = container->name;
    std::map<std::string, Tally>& tally = tallies[format];
    // Every check counts toward the tally and fails the test on a mismatch, but the loop goes on,
    // so the printed table covers all files.
    const auto check = [&](const char* field, bool agrees, const std::string& detail) {
      ++tally[field].total;
      if (agrees) ++tally[field].agree;
      EXPECT_TRUE(agrees) << field << ": " << detail;
    };
    // Only the first three audio sections are compared and counted; any further ones are not
    // compared.
    int audioIndex = 0;
    double probedDuration = 0;
    for (const auto& [section, fields] : Probe(media, path)) {
      if (section == "format") {
        probedDuration = std::atof(fields.at("duration").c_str());
      } else if (fields.at("codec_type") == "video" && format != "MPG") {
        check("fourcc", std::string(info.videoFourCC) == "theo", info.videoFourCC);
        check("width", info.width == std::atoi(fields.at("width").c_str()), std::to_string(info.width));
        check("height", info.height == std::atoi(fields.at("height").c_str()), std::to_string(info.height));
        const uint32_t rate = RateMilli(fields.at("r_frame_rate"));
        // Allows one thousandth either way; "30000/1001" accepts 29969 to 29971.
        check("fps", info.frameRateMilli + 1 >= rate && info.frameRateMilli <= rate + 1,
              std::to_string(info.frameRateMilli) + " vs " + std::to_string(rate));
        std::string ratio = fields.at("display_aspect_ratio");  // "16:9"
        if (ratio.find(':') != std::string::npos) ratio[ratio.find(':')] = '/';
        // "16:9" becomes "16/9", then 1778, and the integer division by 10 gives 177. "4:3" gives
        // 133. Either allows one either way.
        const uint32_t aspect = RateMilli(ratio) / 10;
        const uint32_t shown = info.aspectRatio100;
        check("aspect", shown + 1 >= aspect && shown <= aspect + 1,
              std::to_string(info.aspectRatio100) + " vs " + std::to_string(aspect));
      } else if (fields.at("codec_type") == "audio" && audioIndex < 3) {
        const AudioStreamInfo& a = info.audio[audioIndex++];
        check("tag", a.formatTag == TagOf(fields), std::to_string(a.formatTag));
        check("channels", a.channels == std::atoi(fields.at("channels").c_str()), std::to_string(a.channels));
        check("rate", a.sampleRate == std::strtoul(fields.at("sample_rate").c_str(), nullptr, 10),
              std::to_string(a.sampleRate));
      }
    }
    if (format != "MPG") {  // the program stream's play time comes from time codes this file lacks
      // Allows a second either way against ffprobe's format duration.
      check("duration", std::fabs(double(info.duration) - probedDuration) <= 1.0,
            std::to_string(info.duration) + " vs " + std::to_string(probedDuration));
    }
    // Compares the reader's audio count with the number of audio sections counted above, capped at
    // three.
    check("audio count", info.audioCount == audioIndex, std::to_string(info.audioCount));
  }
  // One line per container, each field as agreed/total.
  for (const auto& [format, fields] : tallies) {
    std::cout << format << ":";
    for (const auto& [field, t] : fields) std::cout << " " << field << " " << t.agree << "/" << t.total;
    std::cout << "\n";
  }
}

}  // namespace
}  // namespace mv
