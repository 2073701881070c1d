// The stream lists, tags and chapters of the transport stream, Ogg, FLAC, MP3, WAV, AVI, ASF and
// FLV readers against ffprobe (-show_streams -show_format -show_chapters) on files ffmpeg makes at test
// time, rich in languages, titles, tags and chapters. Every stream in order (cover art left out:
// it is not a stream), its kind, codec, language, title and audio format; the file's tags; the
// chapters. Prints the agreement per field and expects it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/CompleteStreams.h"
#include "core/ReadContainerFile.h"
#include "readers/AsfReader.h"
#include "readers/AviReader.h"
#include "readers/FlacReader.h"
#include "readers/FlvReader.h"
#include "readers/MpegAudioReader.h"
#include "readers/OggReader.h"
#include "readers/TsReader.h"
#include "readers/WavReader.h"
#include "support/FfprobeAgreement.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using Args = std::vector<std::string>;

// The video input for the transport stream, Ogg, AVI, WMV and FLV files: a lavfi test pattern of
// 64x48 pixels at 25 frames a second.
const Args kVideo = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25"};
// A lavfi sine input, e.g. Tone(48000, 440) gives "sine=sample_rate=48000:frequency=440". The
// rates differ between inputs so that a stream's sample rate shows which input it came from.
Args Tone(int rate, int frequency) {
  return {"-f", "lavfi", "-i", "sine=sample_rate=" + std::to_string(rate) + ":frequency=" + std::to_string(frequency)};
}
// The file-level tags, set on every file made with them. The artist holds a non-ASCII letter and
// an ampersand, so the comparison covers text encoding and escaping.
const Args kTags = {"-metadata", "title=Stream list test", "-metadata", "artist=Ärztin & Co", "-metadata", "album=Album name",
                    "-metadata", "date=2024", "-metadata", "comment=A comment", "-metadata", "genre=Speech"};

// Concatenates the argument lists in the order given. ffmpeg's options are positional, so the
// inputs must come before the output options.
Args Join(std::initializer_list<Args> parts) {
  Args all;
  for (const Args& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One file to make and read, set up with aggregate initialisation in the order name, args, reader,
// then the two flags, which default to false.
struct ListFile {
  std::string name;
  Args args;  // inputs and options; the output path follows
  ContainerReader reader;
  // Where ffprobe puts the file's tags for this container: the format's, or (Ogg) each stream's.
  bool tagsOnStreams = false;
  // The container stores RFC 1766 codes ("de"), which ffprobe turns into ISO 639-2 ("ger").
  bool rfc1766 = false;
};

// The RFC 1766 codes of the ISO 639-2 codes these files are made with.
std::string Rfc1766(const std::string& iso639) {
  // Maps only the two codes these files use; any other code, e.g. "fra", comes back unchanged.
  if (iso639 == "ger") return "de";
  if (iso639 == "eng") return "en";
  return iso639;
}

// The tags both sides name alike; ffprobe's others (encoder versions, vendor strings) are its own.
const char* const kComparedTags[] = {"title", "artist", "album", "date", "comment", "genre", "track", "copyright"};

// The cast to unsigned char keeps bytes of UTF-8 text, negative as plain char, in the range
// std::tolower accepts.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A member of a tags object whatever the case of its key (ffprobe names an AVI file's album
// "product").
std::string TagOf(const test::Json& tags, const std::string& key) {
  // The first key that matches lower-cased wins. An absent key gives an empty string, which the
  // callers take as no tag.
  for (const std::string& k : tags.keys())
    if (Lower(k) == key || (key == "album" && Lower(k) == "product")) return tags[k].text();
  return {};
}

void CheckFile(const test::MadeMedia& media, const ListFile& f, test::Agreement& agreement) {
  // Makes the file with ffmpeg, reads it with ffprobe and with this file's reader, then compares
  // them. The ASSERT macros return only from this function, so the test must look for a fatal
  // failure after each call.
  const std::string path = (media.path() / f.name).string();
  Args cmd = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
  cmd.insert(cmd.end(), f.args.begin(), f.args.end());
  cmd.push_back(path);
  std::string log;
  // Here any nonzero exit from ffmpeg ends the check of this file, with the log in the message.
  ASSERT_EQ(media.Make(path, cmd, &log), 0) << f.name << ": " << log;
  const test::Json probe = test::FfprobeWithChapters(media, f.name);
  // The streams must be an array before items() is walked below.
  ASSERT_EQ(probe["streams"].kind(), test::Json::Kind::Array) << f.name;

  MovieInfo info{};
  ReaderRun run = ReadContainerFile(f.reader, test::Wide(path), info);
  ASSERT_TRUE(run.result.ok()) << f.name;
  // Completes the stream list from info before any field of it is compared.
  CompleteStreams(info, run.streams);
  const StreamList& ours = run.streams;

  std::vector<test::Json> theirs;
  bool theirCover = false;
  // Attached pictures are kept out of the compared list. This lets index i on ffprobe's side meet
  // index i of ours.streams, with the cover art checked as a flag of its own.
  for (const test::Json& s : probe["streams"].items()) {
    if (s["disposition"]["attached_pic"].number() == 1) theirCover = true;
    else theirs.push_back(s);
  }
  const std::string& name = f.name;
  agreement.Check("streams", theirs.size() == ours.streams.size(), name,
                  std::to_string(theirs.size()) + " vs " + std::to_string(ours.streams.size()));
  agreement.Check("cover art", theirCover == ours.coverArt, name, theirCover ? "ffprobe has one" : "ffprobe has none");
  // Only the first min(count) streams are paired. A count mismatch is reported once above instead
  // of indexing past either list.
  for (size_t i = 0; i < std::min(theirs.size(), ours.streams.size()); ++i) {
    const test::Json& t = theirs[i];
    const MediaStream& o = ours.streams[i];
    const std::string at = name + " stream " + std::to_string(i);
    agreement.Check("kind", t["codec_type"].text() == MediaKindName(o.kind), at, t["codec_type"].text() + " vs " + MediaKindName(o.kind));
    agreement.Check("codec", t["codec_name"].text() == o.codec, at, t["codec_name"].text() + " vs " + o.codec);
    // For the WMV file, ffprobe's "ger" becomes "de" before it is compared with the code the
    // reader took from the file.
    const std::string language = f.rfc1766 ? Rfc1766(TagOf(t["tags"], "language")) : TagOf(t["tags"], "language");
    agreement.Check("language", language == o.language, at, language + " vs " + o.language);
    // With tagsOnStreams (Ogg) this check always passes, because ffprobe puts the file's title on
    // each stream.
    agreement.Check("stream title", TagOf(t["tags"], "title") == o.title || f.tagsOnStreams, at,
                    TagOf(t["tags"], "title") + " vs " + o.title);
    if (o.kind == MediaKind::Audio) {
      agreement.Check("channels", t["channels"].number() == o.channels, at, t["channels"].text() + " vs " + std::to_string(o.channels));
      agreement.Check("sample rate", t["sample_rate"].number() == o.sampleRate, at,
                      t["sample_rate"].text() + " vs " + std::to_string(o.sampleRate));
      if (o.bitDepth != 0) {
        // Uses bits_per_raw_sample when it is nonzero, else bits_per_sample. The check runs only
        // when the reader states a depth.
        const double bits = t["bits_per_raw_sample"].number() != 0 ? t["bits_per_raw_sample"].number() : t["bits_per_sample"].number();
        agreement.Check("bit depth", bits == o.bitDepth, at, std::to_string(bits) + " vs " + std::to_string(o.bitDepth));
      }
    } else if (o.kind == MediaKind::Video) {
      agreement.Check("width", t["width"].number() == o.width, at, t["width"].text() + " vs " + std::to_string(o.width));
      agreement.Check("height", t["height"].number() == o.height, at, t["height"].text() + " vs " + std::to_string(o.height));
    }
  }

  // For Ogg the file's tags are read from the first compared stream. The empty check keeps front()
  // off an empty vector; it falls back to the format's tags.
  const test::Json& tags = f.tagsOnStreams && !theirs.empty() ? theirs.front()["tags"] : probe["format"]["tags"];
  for (const char* key : kComparedTags) {
    const std::string expected = TagOf(tags, key);
    // A tag that neither side has is skipped, so only tags present somewhere count toward the
    // agreement.
    if (expected.empty() && ours.Tag(key).empty()) continue;
    // Ogg: a stream's own title is the stream's; the file's title is the first stream's.
    agreement.Check(std::string("tag ") + key, ours.Tag(key) == expected, name, expected + " vs " + std::string(ours.Tag(key)));
  }

  // The file's play time in milliseconds, to a frame or a packet of audio.
  const double milli = probe["format"]["duration"].number() * 1000;
  // Allows 100 ms either way. For example, ffprobe's "1.000000" becomes 1000, which agrees with a
  // reader value of 1000 through 1100.
  agreement.Check("duration ms", std::abs(milli - static_cast<double>(info.durationMilli)) <= 100, name,
                  probe["format"]["duration"].text() + " vs " + std::to_string(info.durationMilli));

  const auto& chapters = probe["chapters"].items();
  agreement.Check("chapters", chapters.size() == ours.chapters.size(), name,
                  std::to_string(chapters.size()) + " vs " + std::to_string(ours.chapters.size()));
  for (size_t i = 0; i < std::min(chapters.size(), ours.chapters.size()); ++i) {
    const double start = chapters[i]["start_time"].number() * 1000;
    // The start must match within a millisecond. For example, START=400 with TIMEBASE=1/1000 is
    // probed as 0.4 s, which becomes 400.
    agreement.Check("chapter start", std::abs(start - static_cast<double>(ours.chapters[i].startMilli)) < 1, name,
                    chapters[i]["start_time"].text() + " vs " + std::to_string(ours.chapters[i].startMilli));
    agreement.Check("chapter title", TagOf(chapters[i]["tags"], "title") == ours.chapters[i].title, name,
                    TagOf(chapters[i]["tags"], "title") + " vs " + ours.chapters[i].title);
  }
}

TEST(DifferentialTestStreamLists, StreamsTagsAndChaptersAgreeWithFfprobe) {
  if (!test::ProgramInPath("ffmpeg") || !test::ProgramInPath("ffprobe")) GTEST_SKIP() << "no ffmpeg/ffprobe";
  // Resets shared state before this test reads any file.
  test::ResetGlobalState();
  const test::MadeMedia media("stream-lists");
  // Chapters for the MP3 files, as ffmpeg's metadata format states them.
  const std::string chapters = (media.path() / "chapters-1.txt").string();
  // The ffmpeg metadata file holds a global title and two chapters, 0–400 ms and 400–1000 ms, both
  // inside the one-second files.
  std::ofstream(chapters) << ";FFMETADATA1\ntitle=Chaptered\n"
                             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=400\ntitle=Opening\n"
                             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=400\nEND=1000\ntitle=Zweites Kapitel\n";
  // A single 32x32 frame, stored as cover art in the FLAC file and in the first MP3 file.
  const Args picture = {"-f", "lavfi", "-i", "testsrc=size=32x32:rate=1", "-frames:v", "1"};

  // In the MP3 entries, input 0 is the tone, 1 is the metadata file and 2 the picture. The
  // -map_chapters 1 option takes the chapters from the metadata file.
  const std::vector<ListFile> files = {
      {"two-programs.ts",
       Join({kVideo, Tone(48000, 440), Tone(44100, 660), Tone(48000, 880),
             {"-t", "1", "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-c:v", "mpeg2video", "-c:a:0", "mp2", "-c:a:1", "mp2",
              "-c:a:2", "ac3", "-ac", "2", "-metadata:s:a:0", "language=ger", "-metadata:s:a:1", "language=eng",
              "-metadata:s:a:2", "language=fra", "-program", "title=A:st=0:st=1:st=2", "-program", "title=B:st=3"}}),
       &GetTsInfo},
      {"theora-vorbis-opus.ogg",
       Join({kVideo, Tone(44100, 440), Tone(48000, 660), kTags,
             {"-t", "1", "-map", "0", "-map", "1", "-map", "2", "-c:v", "libtheora", "-c:a:0", "libvorbis", "-c:a:1", "libopus",
              "-metadata", "track=7", "-metadata:s:a:0", "language=ger", "-metadata:s:a:1", "language=eng", "-metadata:s:a:1",
              "title=English commentary"}}),
       &GetOggInfo, true},
      {"tags-picture.flac",
       Join({Tone(44100, 440), picture, kTags,
             {"-t", "1", "-map", "0", "-map", "1", "-c:a", "flac", "-sample_fmt", "s32", "-c:v", "png", "-disposition:v",
              "attached_pic", "-metadata", "track=3"}}),
       &GetFlacInfo},
      {"id3v24-chapters.mp3",
       Join({Tone(44100, 440), {"-i", chapters}, picture, kTags,
             {"-t", "1", "-map", "0", "-map", "2", "-map_metadata", "1", "-map_chapters", "1", "-c:a", "libmp3lame", "-c:v", "png",
              "-disposition:v", "attached_pic", "-metadata", "track=2/9"}}),
       &GetMpegAudioInfo},
      {"id3v23-id3v1.mp3",
       Join({Tone(22050, 440), {"-i", chapters}, kTags,
             {"-t", "1", "-map", "0", "-map_chapters", "1", "-c:a", "libmp3lame", "-id3v2_version", "3", "-write_id3v1", "1"}}),
       &GetMpegAudioInfo},
      {"info.wav", Join({Tone(22050, 440), kTags, {"-t", "1", "-c:a", "pcm_s24le", "-ac", "2"}}), &GetWavInfo},
      {"two-audio.avi",
       Join({kVideo, Tone(44100, 440), Tone(22050, 660), kTags,
             {"-t", "1", "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a:0", "libmp3lame", "-c:a:1", "pcm_s16le",
              "-metadata:s:a:0", "title=Main mix", "-metadata:s:a:1", "title=Director"}}),
       &GetAviInfo},
      {"two-audio.wmv",
       Join({kVideo, Tone(44100, 440), Tone(22050, 660), kTags,
             {"-t", "1", "-map", "0", "-map", "1", "-map", "2", "-c:v", "wmv2", "-c:a", "wmav2", "-metadata:s:a:0",
              "language=ger", "-metadata:s:a:1", "language=eng"}}),
       &GetAsfInfo, false, true},
      {"tags.flv", Join({kVideo, Tone(44100, 440), kTags, {"-t", "1", "-c:v", "flv", "-c:a", "libmp3lame"}}), &GetFlvInfo},
  };
  test::Agreement agreement;
  for (const ListFile& f : files) {
    CheckFile(media, f, agreement);
    // Stops at the first file whose making, probing or reading failed fatally.
    if (HasFatalFailure()) return;
  }
  // Prints the agreement per field, as the test's summary.
  agreement.Print();
}

}  // namespace
}  // namespace mv
