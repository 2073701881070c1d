// Every stream, tag and chapter the Matroska/WebM and MP4/MOV readers list, against ffprobe on files
// ffmpeg makes at test time, rich in languages, titles, flags, subtitles, chapters, tags, HDR colour
// and rotation. Prints the agreement per field and expects it whole.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/ReadContainerFile.h"
#include "readers/MatroskaReader.h"
#include "readers/Mp4Reader.h"
#include "readers/VideoConfigRecord.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using test::Json;

std::string Lower(std::string text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return text;
}

// A tag of ffprobe's, its key matched as ffmpeg matches them (case aside).
std::string ProbeTag(const Json& tags, const std::string& key) {
  for (const std::string& k : tags.keys())
    if (Lower(k) == key) return tags[k].text();
  return {};
}

// ffprobe's level number as the bitstream's level name.
std::string ProbeLevel(const std::string& codec, const Json& level) {
  if (level.kind() != Json::Kind::Number || level.number() < 0) return {};
  const unsigned n = static_cast<unsigned>(level.number());
  if (codec == "h264") return LevelText(n);
  if (codec == "hevc") return LevelText(n / 3);
  if (codec == "av1") return LevelText((2 + n / 4) * 10 + n % 4);  // seq_level_idx
  return {};
}

// The bits per luma sample ffprobe's pixel format has.
unsigned ProbeBitDepth(const std::string& pixelFormat) {
  if (pixelFormat.find("p10") != std::string::npos) return 10;
  if (pixelFormat.find("p12") != std::string::npos) return 12;
  return pixelFormat.empty() ? 0 : 8;
}

// ffprobe's rotation is the display matrix's turn counter-clockwise; ours is the turn clockwise.
int ProbeRotation(const Json& stream) {
  for (const Json& side : stream["side_data_list"].items())
    if (side["rotation"].kind() == Json::Kind::Number) return ((-static_cast<int>(side["rotation"].number())) % 360 + 360) % 360;
  return 0;
}

struct MadeFile {
  std::string name;
  std::vector<std::string> inputs;   // after ffmpeg's common options; the lavfi sources and the files
  std::vector<std::string> options;  // maps, codings, metadata
  ContainerReader reader;
  bool profileKnown;        // the reader learns the video's profile: a configuration record, VP9's first frame
  bool rotate = false;      // a copy with the video track turned a quarter clockwise (tkhd matrix)
};

class StreamComparison {
 public:
  StreamComparison(test::Agreement& agreement, std::string file) : a_(agreement), file_(std::move(file)) {}

  void Text(const std::string& field, const std::string& theirs, const std::string& ours) {
    a_.Check(field, theirs == ours, file_, "'" + theirs + "' vs '" + ours + "'");
  }
  void Number(const std::string& field, double theirs, double ours, double tolerance = 0) {
    a_.Check(field, std::abs(theirs - ours) <= tolerance, file_, std::to_string(theirs) + " vs " + std::to_string(ours));
  }

 private:
  test::Agreement& a_;
  std::string file_;
};

void CompareVideo(const Json& p, const MediaStream& s, bool profileKnown, StreamComparison& c) {
  c.Number("width", p["width"].number(), s.width);
  c.Number("height", p["height"].number(), s.height);
  const double theirs = test::FfprobeAspect100(p["display_aspect_ratio"].text());
  const double ours = s.displayAspectNum ? s.displayAspectNum * 100.0 / s.displayAspectDen : s.width * 100.0 / s.height;
  c.Number("aspect", theirs, ours, 1);
  c.Number("fps", test::FfprobeRateMilli(p["r_frame_rate"].text()), s.frameRateMilli, 1);
  if (profileKnown) {
    c.Text("profile", p["profile"].text(), s.profile);
    c.Text("level", ProbeLevel(p["codec_name"].text(), p["level"]), s.level);
    c.Number("bit depth", ProbeBitDepth(p["pix_fmt"].text()), s.bitDepth);
  }
  c.Text("primaries", p["color_primaries"].text(), s.colourPrimaries);
  c.Text("transfer", p["color_transfer"].text(), s.transfer);
  c.Text("matrix", p["color_space"].text(), s.matrix);
  c.Number("rotation", ProbeRotation(p), s.rotation);
}

void CompareAudio(const Json& p, const MediaStream& s, StreamComparison& c) {
  c.Number("channels", p["channels"].number(), s.channels);
  c.Number("sample rate", p["sample_rate"].number(), s.sampleRate);
  // PCM states its sample size, lossless codings their decoded one; lossy codings have none.
  const double bits = p["bits_per_sample"].number() > 0 ? p["bits_per_sample"].number() : p["bits_per_raw_sample"].number();
  if (bits > 0 || s.bitDepth != 0) c.Number("bit depth", bits, s.bitDepth);
  // The readers state a stream's own rate where the container has it (MP4's sample tables, PCM);
  // ffprobe's rate of a Matroska stream comes from its frames.
  if (s.bitRate != 0) c.Number("bit rate", p["bit_rate"].number(), s.bitRate, p["bit_rate"].number() / 50);
}

// The streams in container order, attachments aside; the tags ffprobe gives the file; the chapters.
void CompareFile(const MadeFile& f, const Json& probe, const MovieInfo& info, const StreamList& list, test::Agreement& agreement) {
  StreamComparison c(agreement, f.name);
  std::vector<const Json*> streams;
  unsigned attachments = 0;
  bool coverArt = false;
  for (const Json& p : probe["streams"].items()) {
    const bool attachedPicture = p["disposition"]["attached_pic"].number() == 1;
    if (p["codec_type"].text() == "attachment" || attachedPicture) {
      ++attachments;
      coverArt = coverArt || (attachedPicture && Lower(ProbeTag(p["tags"], "filename")).starts_with("cover"));
      continue;
    }
    streams.push_back(&p);
  }
  c.Number("streams", streams.size(), list.streams.size());
  c.Number("attachments", attachments, list.attachments);
  c.Number("cover art", coverArt, list.coverArt);
  c.Number("duration ms", probe["format"]["duration"].number() * 1000, static_cast<double>(info.durationMilli), 1);
  for (size_t i = 0; i < std::min(streams.size(), list.streams.size()); ++i) {
    const Json& p = *streams[i];
    const MediaStream& s = list.streams[i];
    const std::string kind = p["codec_type"].text();
    c.Text("kind", kind, MediaKindName(s.kind));
    if (kind != "data") c.Text("codec", p["codec_name"].text(), s.codec);
    // "und" is what a container stores for no language; ffprobe shows it for some and not others.
    const std::string language = ProbeTag(p["tags"], "language");
    c.Text("language", language == "und" ? "" : language, s.language == "und" ? "" : s.language);
    // MP4 names a track in its handler; ffprobe shows that as handler_name and a track's own name as title.
    std::string title = ProbeTag(p["tags"], "title");
    if (title.empty()) title = ProbeTag(p["tags"], "handler_name");
    c.Text("title", title, s.title);
    c.Number("default", p["disposition"]["default"].number(), s.isDefault);
    c.Number("forced", p["disposition"]["forced"].number(), s.forced);
    if (kind == "video") CompareVideo(p, s, f.profileKnown, c);
    if (kind == "audio") CompareAudio(p, s, c);
  }
  for (const char* key : {"title", "artist", "album", "date", "comment", "encoder"})
    c.Text(std::string("tag ") + key, ProbeTag(probe["format"]["tags"], key), std::string(list.Tag(key)));
  const std::vector<Json>& chapters = probe["chapters"].items();
  c.Number("chapters", chapters.size(), list.chapters.size());
  for (size_t i = 0; i < std::min(chapters.size(), list.chapters.size()); ++i) {
    c.Number("chapter start", chapters[i]["start_time"].number() * 1000, static_cast<double>(list.chapters[i].startMilli), 1);
    c.Number("chapter end", chapters[i]["end_time"].number() * 1000, static_cast<double>(list.chapters[i].endMilli), 1);
    c.Text("chapter title", ProbeTag(chapters[i]["tags"], "title"), list.chapters[i].title);
  }
}

// The first track header's display matrix turned a quarter clockwise (a = d = 0, b = 1, c = -1), in
// a copy of the file: ffmpeg 5.1's muxer writes no rotation of its own.
bool MakeRotatedCopy(const test::MadeMedia& media, const std::string& from, const std::string& to) {
  const std::string bytes = test::ReadFileText(media.path() / from);
  const size_t tkhd = bytes.find("tkhd");
  if (tkhd == std::string::npos) return false;
  const size_t matrix = tkhd + 4 + 40;  // a version 0 header: the matrix after the times and volume
  return media.Make(media.path() / to,
                    {"sh", "-c",
                     "cp \"$1\" \"$2\" && printf '\\0\\0\\0\\0\\0\\1\\0\\0\\0\\0\\0\\0\\377\\377\\0\\0\\0\\0\\0\\0' | "
                     "dd of=\"$2\" bs=1 seek=\"$3\" conv=notrunc status=none",
                     "sh", (media.path() / from).string(), (media.path() / to).string(), std::to_string(matrix)}) == 0;
}

TEST(DifferentialTestStreamsMkvMp4, EveryStreamTagAndChapterAgreesWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  test::ResetGlobalState();
  const test::MadeMedia media("streams-mkv-mp4");
  const std::string srt = (media.path() / "fr.srt").string();
  const std::string meta = (media.path() / "chapters.txt").string();
  const std::string cover = (media.path() / "cover.png").string();
  std::ofstream(srt) << "1\n00:00:00,000 --> 00:00:00,500\nBonjour\n\n2\n00:00:00,500 --> 00:00:01,000\nAu revoir\n";
  std::ofstream(meta) << ";FFMETADATA1\ntitle=Mon film\nartist=Quelqu'un\nalbum=Essais\ndate=2024\ncomment=Court\n"
                         "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=400\ntitle=Début\n"
                         "[CHAPTER]\nTIMEBASE=1/1000\nSTART=400\nEND=1000\ntitle=Second part\n";
  ASSERT_EQ(media.Make(cover, {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=16x16", "-frames:v", "1", cover}), 0);

  const std::vector<std::string> video = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25"};
  const std::vector<std::string> tone = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000"};
  auto inputs = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = video;
    all.insert(all.end(), tone.begin(), tone.end());
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  std::vector<MadeFile> files = {
      {"hdr.mkv", inputs({"-i", srt, "-i", meta}),
       {"-map", "0:v", "-map", "1:a", "-map", "1:a", "-map", "1:a", "-map", "2:s", "-map_metadata", "3", "-map_chapters", "3",
        "-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p10le",
        "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace", "bt2020nc", "-aspect", "16:9",
        "-c:a:0", "libopus", "-b:a:0", "24k", "-ac:a:0", "2", "-c:a:1", "ac3", "-ac:a:1", "6", "-c:a:2", "ac3", "-ac:a:2", "2",
        "-c:s", "srt", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=English",
        "-metadata:s:a:1", "language=ger", "-metadata:s:a:1", "title=Deutsch 5.1", "-metadata:s:a:2", "language=spa",
        "-metadata:s:a:2", "title=Español", "-metadata:s:s:0", "language=fre", "-metadata:s:s:0", "title=Français forcé",
        "-disposition:a:0", "default", "-disposition:a:1", "0", "-disposition:a:2", "0", "-disposition:s:0", "forced",
        "-attach", cover, "-metadata:s:t", "mimetype=image/png"},
       &GetMatroskaInfo, true},
      {"vp9.webm", inputs({"-i", srt}),
       {"-map", "0:v", "-map", "1:a", "-map", "2:s", "-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus",
        "-b:a", "24k", "-c:s", "webvtt", "-metadata:s:a", "language=fin", "-metadata:s:s", "language=fre"},
       &GetMatroskaInfo, true},
      {"avc.mp4", inputs({"-i", srt, "-i", meta}),
       {"-map", "0:v", "-map", "1:a", "-map", "1:a", "-map", "2:s", "-map_metadata", "3", "-map_chapters", "3", "-c:v",
        "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "32k", "-ac:a:1", "1", "-c:s",
        "mov_text", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=ger", "-metadata:s:a:1",
        "handler_name=Kommentar", "-metadata:s:s:0", "language=fre"},
       &GetMp4Info, true, true},
      {"pcm.mov", inputs({"-i", meta}),
       {"-map", "0:v", "-map", "1:a", "-map", "1:a", "-map_metadata", "2", "-map_chapters", "2", "-c:v", "libx264",
        "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace",
        "bt709", "-c:a:0", "pcm_s16le", "-c:a:1", "pcm_s24le", "-metadata:s:a:0", "language=ger"},
       &GetMp4Info, true},
  };

  const std::vector<std::string> av1 = {"-c:v", "libaom-av1", "-cpu-used", "8"};
  auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  files.push_back({"vp9-10bit.webm", inputs({}), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-pix_fmt", "yuv420p10le", "-c:a", "libopus"},
                   &GetMatroskaInfo, true});
  files.push_back({"av1-flac.mkv", inputs({}), with(av1, {"-c:a", "flac"}), &GetMatroskaInfo, true});
  files.push_back({"av1-10bit.mp4", inputs({}), with(av1, {"-pix_fmt", "yuv420p10le", "-c:a", "ac3"}), &GetMp4Info, true});

  test::Agreement agreement;
  for (const MadeFile& f : files) {
    const std::string path = (media.path() / f.name).string();
    std::vector<std::string> cmd = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    cmd.insert(cmd.end(), f.inputs.begin(), f.inputs.end());
    cmd.insert(cmd.end(), {"-t", "1"});
    cmd.insert(cmd.end(), f.options.begin(), f.options.end());
    cmd.push_back(path);
    std::string log;
    ASSERT_EQ(media.Make(path, cmd, &log), 0) << f.name << ": " << log;
    std::vector<std::string> names = {f.name};
    if (f.rotate) {
      names.push_back("rotated-" + f.name);
      ASSERT_TRUE(MakeRotatedCopy(media, f.name, names.back()));
    }
    for (const std::string& name : names) {
      const Json probe = test::FfprobeWithChapters(media, name);
      ASSERT_EQ(probe["streams"].kind(), Json::Kind::Array) << name;
      MovieInfo info{};
      const ReaderRun run = ReadContainerFile(f.reader, test::Wide(media.path() / name), info);
      ASSERT_EQ(run.result.failure, ReadFailure::kNone) << name;
      MadeFile checked = f;
      checked.name = name;
      CompareFile(checked, probe, info, run.streams, agreement);
    }
  }
  agreement.Print();
}

}  // namespace
}  // namespace mv
