// The readers of AVI, MPEG (program and elementary streams), ASF, FLV, RealMedia, OGM and DV against
// ffprobe, on a matrix of small files ffmpeg (and ogmmerge) make at test time, and of RealAudio on
// headers built here (no muxer here writes them). Each field of each
// file is compared; the agreement per container and field is printed, and every disagreement that
// is not listed below as known fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codecdb/CodecDatabase.h"
#include "core/DeriveValues.h"
#include "core/ReadContainerFile.h"
#include "readers/AsfReader.h"
#include "readers/AviReader.h"
#include "readers/DvReader.h"
#include "readers/FlvReader.h"
#include "readers/MpegReader.h"
#include "readers/OggReader.h"
#include "readers/RealAudioReader.h"
#include "readers/RealMediaReader.h"
#include "readers/RealAudioBuilder.h"
#include "support/FfprobeAgreement.h"
#include "support/Json.h"
#include "support/MadeMedia.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "text/TextField.h"

namespace mv {
namespace {

constexpr double kClipSeconds = 3;

struct Clip {
  const char* container;  // the row of the table printed
  const char* name;       // file name, its extension telling ffmpeg the muxer
  ContainerReader reader;
  std::string video;      // ffmpeg video options ("" = no video): size, rate, codec
  std::string audio;      // ffmpeg audio options ("" = no audio): rate, channels, codec
  std::string muxer;      // -f value when the extension does not tell it
  bool viaOgmmerge = false;  // made as AVI, then remuxed to OGM by ogmmerge
};

// ffprobe's codec names and the FourCCs the readers may show for them.
const std::map<std::string, std::set<std::string>> kFourCCs = {
    {"mpeg4", {"FMP4", "XVID", "DIVX", "DX50", "MP4V"}},
    {"mpeg1video", {"MPG1"}},
    {"mpeg2video", {"MPG2"}},
    {"wmv1", {"WMV1"}},
    {"wmv2", {"WMV2"}},
    {"msmpeg4v3", {"MP43", "DIV3"}},
    {"flv1", {"FLV1", "H263"}},  // Sorenson's H.263
    {"h264", {"H264", "AVC1"}},
    {"rv10", {"RV10"}},
    {"rv20", {"RV20"}},
    {"dvvideo", {"DVSD", "DV25", "DV50", "DVH1"}},
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(' ', at);
    if (end != at) words.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return words;
}

bool Make(const Clip& c, const test::MadeMedia& media, std::filesystem::path& out) {
  out = media.path() / c.name;
  const std::filesystem::path made = c.viaOgmmerge ? media.path() / (std::string(c.name) + ".avi") : out;
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y"};
  if (!c.video.empty()) {
    const auto v = Words(c.video);  // size rate codec...
    for (const char* a : {"-f", "lavfi", "-i"}) argv.push_back(a);
    argv.push_back("testsrc=size=" + v[0] + ":rate=" + v[1] + ":duration=" + std::to_string(int(kClipSeconds)));
  }
  if (!c.audio.empty()) {
    const auto a = Words(c.audio);  // rate channels codec...
    for (const char* w : {"-f", "lavfi", "-i"}) argv.push_back(w);
    argv.push_back("sine=frequency=440:sample_rate=" + a[0] + ":duration=" + std::to_string(int(kClipSeconds)));
  }
  if (!c.video.empty()) {
    const auto v = Words(c.video);
    argv.push_back("-c:v");
    argv.insert(argv.end(), v.begin() + 2, v.end());
  }
  if (!c.audio.empty()) {
    const auto a = Words(c.audio);
    argv.push_back("-ac");
    argv.push_back(a[1]);
    argv.push_back("-c:a");
    argv.insert(argv.end(), a.begin() + 2, a.end());
  }
  if (!c.muxer.empty()) argv.insert(argv.end(), {"-f", c.muxer});
  argv.push_back(made.string());
  std::string output;
  if (media.Make(made, argv, &output) != 0) {
    ADD_FAILURE() << c.name << ": " << output;
    return false;
  }
  if (c.viaOgmmerge && media.Make(out, {"ogmmerge", "-o", out.string(), made.string()}, &output) != 0) {
    ADD_FAILURE() << c.name << ": " << output;
    return false;
  }
  return true;
}

struct Comparison {
  std::string field;
  bool agrees;
  std::string ours, theirs;
};

double Fraction(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::atof(text.c_str());
  const double den = std::atof(text.c_str() + slash + 1);
  return den != 0 ? std::atof(text.substr(0, slash).c_str()) / den : 0;
}

std::vector<Comparison> Compare(const MovieInfo& m, const test::Json& probe) {
  std::vector<Comparison> out;
  const test::Json* video = nullptr;
  const test::Json* audio = nullptr;
  for (const test::Json& s : probe["streams"].items()) {
    if (s["codec_type"].text() == "video" && !video) video = &s;
    if (s["codec_type"].text() == "audio" && !audio) audio = &s;
  }
  auto add = [&out](const char* field, bool agrees, const std::string& ours, const std::string& theirs) {
    out.push_back({field, agrees, ours, theirs});
  };
  if (video) {
    const std::string codec = (*video)["codec_name"].text();
    std::string fourcc(GetText(m.videoFourCC));
    for (char& ch : fourcc) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const auto accepted = kFourCCs.find(codec);
    add("fourcc", accepted != kFourCCs.end() && accepted->second.count(fourcc) > 0, fourcc, codec);
    const int width = static_cast<int>((*video)["width"].number());
    const int height = static_cast<int>((*video)["height"].number());
    add("width", m.width == width, std::to_string(m.width), std::to_string(width));
    add("height", m.height == height, std::to_string(m.height), std::to_string(height));
    const double fps = Fraction((*video)["avg_frame_rate"].text());
    const double ours = m.frameRateMilli / 1000.0;
    add("fps", std::fabs(ours - fps) <= 0.01 * fps + 0.001, std::to_string(ours), std::to_string(fps));
  }
  if (audio) {
    const int channels = static_cast<int>((*audio)["channels"].number());
    const int rate = static_cast<int>((*audio)["sample_rate"].number());
    add("channels", m.audio[0].channels == channels, std::to_string(m.audio[0].channels), std::to_string(channels));
    add("sampleRate", int(m.audio[0].sampleRate) == rate, std::to_string(m.audio[0].sampleRate),
        std::to_string(rate));
  }
  // ffprobe states no length for MPEG video elementary streams (N/A, or one frame's): every clip is
  // made 3 s long.
  double duration = probe["format"]["duration"].number();
  if (duration < 0.5) duration = kClipSeconds;
  add("duration", std::fabs(m.duration - duration) <= 1.0, std::to_string(m.duration), std::to_string(duration));
  return out;
}

// Disagreements that remain, by container and field, with the reason; everything else must agree.
const std::set<std::pair<std::string, std::string>> kKnownDisagreements = {};

TEST(DifferentialExistingContainersTest, ReadersAgreeWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "ffmpeg not installed";
  test::ResetGlobalState();
  ASSERT_EQ(LoadCodecDatabase(MORVELIN_DATA_DIR), 0);
  const bool haveOgmmerge = test::ProgramInPath("ogmmerge");
  const std::vector<Clip> clips = {
      {"AVI", "mpeg4_mp3.avi", &GetAviInfo, "320x240 25 mpeg4", "44100 2 libmp3lame"},
      {"AVI", "mpeg4_ac3.avi", &GetAviInfo, "176x144 30000/1001 mpeg4", "48000 6 ac3"},
      {"AVI", "msmpeg4_pcm.avi", &GetAviInfo, "352x288 24 msmpeg4v3", "22050 1 pcm_s16le"},
      {"MPEG-PS", "mpeg2_mp2.mpg", &GetMpegInfo, "352x288 25 mpeg2video", "48000 2 mp2", "vob"},
      {"MPEG-PS", "mpeg2_ac3.vob", &GetMpegInfo, "352x240 30000/1001 mpeg2video", "48000 6 ac3", "vob"},
      {"MPEG-PS", "mpeg2_dts.vob", &GetMpegInfo, "352x288 25 mpeg2video", "48000 6 dca -strict -2", "vob"},
      {"MPEG-PS", "mpeg1_mp2.mpg", &GetMpegInfo, "352x288 25 mpeg1video", "44100 2 mp2", "mpeg"},
      {"MPEG-ES", "mpeg2.m2v", &GetMpegInfo, "352x288 25 mpeg2video", "", "mpeg2video"},
      {"MPEG-ES", "mpeg1.m1v", &GetMpegInfo, "320x240 30000/1001 mpeg1video", "", "mpeg1video"},
      {"ASF", "wmv2_wma.wmv", &GetAsfInfo, "320x240 25 wmv2", "44100 2 wmav2"},
      {"ASF", "wmv2_mono.wmv", &GetAsfInfo, "176x144 30000/1001 wmv2", "22050 1 wmav2"},
      {"ASF", "wma.wma", &GetAsfInfo, "", "44100 2 wmav2"},
      // ffmpeg's ASF muxer writes no average time per frame: the rate comes from the packets' times.
      {"ASF", "wmv1_15.wmv", &GetAsfInfo, "176x144 15 wmv1", ""},
      {"ASF", "msmpeg4_ntsc.asf", &GetAsfInfo, "320x240 30000/1001 msmpeg4", "22050 1 wmav2"},
      {"FLV", "flv1_mp3.flv", &GetFlvInfo, "320x240 25 flv", "44100 2 libmp3lame"},
      {"FLV", "flv1_mono.flv", &GetFlvInfo, "176x144 30 flv", "22050 1 libmp3lame"},
      {"RealMedia", "rv20_ac3.rm", &GetRealMediaInfo, "320x240 25 rv20", "48000 2 ac3"},
      {"RealMedia", "rv10_ac3.rm", &GetRealMediaInfo, "176x144 15 rv10", "44100 1 ac3"},
      {"OGM", "mpeg4_mp3.ogm", &GetOggInfo, "320x240 25 mpeg4 -vtag XVID", "44100 2 libmp3lame", "", true},
      // ffmpeg's DV muxer takes 48 kHz stereo only; DVCPRO HD it writes without sound.
      {"DV", "pal.dv", &GetDvInfo, "720x576 25 dvvideo -pix_fmt yuv420p", "48000 2 pcm_s16le"},
      {"DV", "ntsc.dv", &GetDvInfo, "720x480 30000/1001 dvvideo -pix_fmt yuv411p", "48000 2 pcm_s16le"},
      {"DV", "dv50.dv", &GetDvInfo, "720x576 25 dvvideo -pix_fmt yuv422p", "48000 2 pcm_s16le"},
      {"DV", "hd720.dv", &GetDvInfo, "960x720 60000/1001 dvvideo -pix_fmt yuv422p", ""},
  };
  const test::MadeMedia media("existing-containers");
  // container -> field -> (agreeing, compared)
  std::map<std::string, std::map<std::string, std::pair<int, int>>> table;
  for (const Clip& clip : clips) {
    if (clip.viaOgmmerge && !haveOgmmerge) continue;
    SCOPED_TRACE(clip.name);
    std::filesystem::path path;
    if (!Make(clip, media, path)) continue;
    std::string json;
    ASSERT_EQ(media.Output(path.filename().string() + ".json",
                           {"ffprobe", "-v", "error", "-of", "json", "-show_streams", "-show_format", path.string()}, json),
              0);
    const test::Json probe = test::Json::Parse(json);
    ASSERT_EQ(probe.kind(), test::Json::Kind::Object) << json;
    MovieInfo info{};
    ReadContainerFile(clip.reader, test::Wide(path), info);
    DeriveValues(info, nullptr, {});
    for (const Comparison& c : Compare(info, probe)) {
      auto& cell = table[clip.container][c.field];
      cell.second += 1;
      cell.first += c.agrees ? 1 : 0;
      if (!c.agrees && !kKnownDisagreements.count({clip.container, c.field}))
        ADD_FAILURE() << clip.name << " " << c.field << ": ours " << c.ours << ", ffprobe " << c.theirs;
    }
  }
  for (const auto& [container, fields] : table) {
    std::string line = container + ":";
    for (const auto& [field, count] : fields)
      line += " " + field + " " + std::to_string(count.first) + "/" + std::to_string(count.second);
    std::printf("%s\n", line.c_str());
  }
}

// ffprobe states a rate and length for versions 3 and 4 only; version 5's come from the header's
// bytes per minute and data size, which it does not read.
TEST(DifferentialExistingContainersTest, RealAudioAgreesWithFfprobe) {
  if (!test::ProgramInPath("ffprobe")) GTEST_SKIP() << "ffprobe not installed";
  test::ResetGlobalState();
  const std::vector<std::pair<const char*, test::RealAudioFields>> files = {
      {"v3.ra", {.version = 3, .bytesPerMinute = 60000, .dataBytes = 20000, .dataPresent = 20000}},
      {"v4.ra", {}},
      {"v4-mono.ra", {.flavor = 2, .sampleRate = 22050, .channels = 1, .bytesPerMinute = 240000, .dataBytes = 64000,
                      .dataPresent = 64000}},
      {"v5.ra", {.version = 5, .sampleRate = 48000, .channels = 1, .bytesPerMinute = 720000, .dataBytes = 36000,
                 .dataPresent = 36000}},
  };
  // Built byte by byte: each file is named for its bytes, so what ffprobe said of it is kept only
  // while the builder makes the same file.
  const test::MadeMedia media("realaudio-matrix");
  int agreed = 0, compared = 0;
  auto check = [&](const std::string& file, const std::string& field, bool agrees, const std::string& detail) {
    ++compared;
    agreed += agrees;
    if (!agrees) ADD_FAILURE() << file << " " << field << ": " << detail;
  };
  for (const auto& [name, fields] : files) {
    const std::vector<uint8_t> bytes = test::RealAudioFile(fields);
    const std::string file = std::to_string(std::hash<std::string>()(std::string(bytes.begin(), bytes.end()))) + "-" + name;
    const std::filesystem::path path = media.path() / file;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const test::Json probe = test::Ffprobe(media, file);
    ASSERT_EQ(probe.kind(), test::Json::Kind::Object) << name;
    const test::Json& stream = probe["streams"].items().at(0);
    MovieInfo info{};
    ASSERT_TRUE(ReadContainerFile(&GetRealAudioInfo, test::Wide(path), info).result.ok());
    const AudioStreamInfo& a = info.audio[0];
    const int channels = int(stream["channels"].number()), rate = int(stream["sample_rate"].number());
    check(name, "channels", a.channels == channels, std::to_string(a.channels) + " / " + std::to_string(channels));
    check(name, "sampleRate", int(a.sampleRate) == rate, std::to_string(a.sampleRate) + " / " + std::to_string(rate));
    const double bitRate = stream["bit_rate"].number(), seconds = probe["format"]["duration"].number();
    if (bitRate > 0) check(name, "bitRate", std::fabs(a.byteRate * 8.0 - bitRate) <= 8, std::to_string(a.byteRate * 8));
    if (seconds > 0) check(name, "duration", std::fabs(info.duration - seconds) <= 1.0, std::to_string(info.duration));
  }
  std::printf("RealAudio: %d/%d fields agree\n", agreed, compared);
}

}  // namespace
}  // namespace mv
