// The command line for scripts, run as the built program: no display, settings in a fresh folder.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "support/Json.h"
#include "support/MadeMedia.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// The value of a JSON text; nullopt when it is not JSON.
std::optional<test::Json> ParseJson(const std::string& text) {
  test::Json value = test::Json::Parse(text);
  if (value.kind() == test::Json::Kind::Null) return std::nullopt;
  return value;
}

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(MORVELIN_DATA_DIR) / "samples";

// The program started with pipes on its standard input and output; standard error goes to a file.
class Program {
 public:
  // registry: GStreamer's plugin registry file; by default one for all the runs, not one built per
  // fresh HOME.
  Program(const fs::path& cwd, const fs::path& config, const std::vector<std::string>& args,
          const std::string& registry = MORVELIN_GST_TEST_REGISTRY)
      : errors_(cwd / "stderr.txt") {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int err = ::open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(cwd.c_str()) != 0) _exit(120);
      test::ExecProgram(config, args, {"GST_REGISTRY=" + registry});
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Program() {
    CloseInput();
    if (output_ >= 0) ::close(output_);
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void Send(const std::string& text) { ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }
  // One line of standard output; empty when none came within the time (the input stays open).
  std::string ReadLine(int timeoutMs = 60000) {
    for (size_t end; (end = buffered_.find('\n')) == std::string::npos;) {
      pollfd p{output_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return {};
      char chunk[4096];
      const ssize_t n = ::read(output_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffered_.append(chunk, static_cast<size_t>(n));
    }
    const size_t end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
  }
  // Closes the input, reads the rest of the output and waits for the end: the exit status.
  int Finish() {
    CloseInput();
    char chunk[4096];
    for (ssize_t n; (n = ::read(output_, chunk, sizeof chunk)) > 0;) buffered_.append(chunk, static_cast<size_t>(n));
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  const std::string& Output() const { return buffered_; }
  std::string Errors() const {
    std::ifstream in(errors_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path errors_;
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, status_ = -1;
  std::string buffered_;
};

struct ScriptResult {
  int status;
  std::string output, errors;
};

ScriptResult RunScript(const std::vector<std::string>& args, const std::string& input = {}) {
  test::TempDir cwd, config;
  Program program(cwd.path(), config.path(), args);
  program.Send(input);
  const int status = program.Finish();
  return {status, program.Output(), program.Errors()};
}

// The English export's header line: the field names, which are the JSON keys.
std::vector<std::string> EnglishFieldNames() {
  std::ifstream in(fs::path(MORVELIN_DATA_DIR) / "lang" / "English.txt");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("File;Container;", 0) == 0) {
      std::vector<std::string> names;
      std::stringstream fields(line);
      for (std::string name; std::getline(fields, name, ';');) names.push_back(name);
      return names;
    }
  return {};
}

std::string Sample(const char* name) { return (kSamples / name).string(); }

// Files, folders and failures given in one command: with four threads the output is the one of
// one thread, in the order of the paths.
TEST(ScriptRun, SeveralThreadsKeepTheOrderOfThePaths) {
  const std::vector<std::string> paths = {Sample("tone.mp3"), kSamples.string(), "/no/such/file.avi",
                                          Sample("clip-wmv2.wmv"), Sample("clip-xvid-mp3.avi")};
  std::vector<std::string> one = {"--fast", "--jobs", "1", "--csv"}, four = {"--fast", "--jobs", "4", "--csv"};
  one.insert(one.end(), paths.begin(), paths.end());
  four.insert(four.end(), paths.begin(), paths.end());
  const ScriptResult serial = RunScript(one), parallel = RunScript(four);
  EXPECT_EQ(serial.status, 1);  // the missing file
  EXPECT_EQ(parallel.status, 1);
  EXPECT_EQ(parallel.output, serial.output);
  EXPECT_EQ(parallel.errors, serial.errors);
  EXPECT_NE(serial.output.find(Sample("clip-xvid-mp3.avi")), std::string::npos);
}

// Which decoder takes which code is kept between runs: once it is known, a fast run over files the
// program reads itself never starts GStreamer (which would build its plugin registry anew here).
TEST(ScriptRun, AFastRunStartsNoGStreamerOnceItsDecodersAreKnown) {
  test::TempDir cwd, config, gst;
  const std::string registry = (gst.path() / "registry.bin").string();
  auto run = [&] {
    Program program(cwd.path(), config.path(), {"--fast", "--json", Sample("clip-xvid-mp3.avi"), Sample("tone.mp3")}, registry);
    const int status = program.Finish();
    return std::pair{status, program.Output()};
  };
  const auto first = run();
  ASSERT_EQ(first.first, 0);
  EXPECT_TRUE(fs::exists(registry));  // the first run asked GStreamer
  EXPECT_TRUE(fs::exists(config.path() / ".cache" / "morvelin" / "decoders.txt"));
  fs::remove(registry);
  EXPECT_EQ(run(), first);
  EXPECT_FALSE(fs::exists(registry));
  EXPECT_NE(first.second.find("\"Video supported\":1"), std::string::npos) << first.second;
}

TEST(ScriptRun, JsonIsAnArrayOfTypedObjectsKeyedByTheEnglishFieldNames) {
  const ScriptResult run = RunScript({"--json", kSamples.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto json = ParseJson(run.output);
  ASSERT_TRUE(json) << run.output;
  ASSERT_TRUE(json->kind() == test::Json::Kind::Array);
  size_t samples = 0;
  for (const auto& e : fs::directory_iterator(kSamples)) samples += e.path().extension() != ".md";
  EXPECT_EQ(json->items().size(), samples);  // every sample, each once
  const std::vector<std::string> names = EnglishFieldNames();
  ASSERT_EQ(names.size(), 43u);
  for (const test::Json& file : json->items()) {
    const std::vector<std::string> keys = file.keys();
    // The export's fields, the play time in milliseconds, the streams, chapters, tags and attachments.
    ASSERT_EQ(keys.size(), names.size() + 6);
    for (const std::string& name : names) EXPECT_NE(std::find(keys.begin(), keys.end(), name), keys.end()) << name;
    EXPECT_TRUE(file["Duration (ms)"].kind() == test::Json::Kind::Number || file["Duration (ms)"].kind() == test::Json::Kind::Null);
    EXPECT_TRUE(file["File"].kind() == test::Json::Kind::String);
    EXPECT_TRUE(file["File size"].kind() == test::Json::Kind::Number);
    EXPECT_TRUE(file["Audio streams"].kind() == test::Json::Kind::Number);
    EXPECT_TRUE(file["DRM"].kind() == test::Json::Kind::Bool);
    const double audioStreams = file["Audio streams"].number();
    if (audioStreams < 2) {
      EXPECT_TRUE(file["A2 tag"].kind() == test::Json::Kind::Null && file["A2 codec"].kind() == test::Json::Kind::Null && file["A2 Hz"].kind() == test::Json::Kind::Null) << file["File"].text();
    }
    for (const std::string& name : keys) EXPECT_FALSE(file[name].kind() == test::Json::Kind::String && file[name].text().empty()) << name;
  }
  const auto avi = std::find_if(json->items().begin(), json->items().end(),
                                [](const test::Json& f) { return f["File"].text() == Sample("clip-xvid-mp3.avi"); });
  ASSERT_NE(avi, json->items().end());
  const test::Json& clip = *avi;
  EXPECT_EQ(clip["Container"].text(), "AVI");
  EXPECT_TRUE(clip["Width"].number() > 0);
  EXPECT_TRUE(clip["Frame rate"].number() > 0);
  EXPECT_EQ(clip["A1 tag"].number(), 0x55);  // MP3 as a number, where the export writes 0055
  EXPECT_EQ(clip["DRM"].kind() == test::Json::Kind::Bool, true);
}

TEST(ScriptRun, CsvIsTheExportOfTheBatchRunByteForByte) {
  test::TempDir cwd, config, media;
  for (const char* name : {"clip-xvid-mp3.avi", "tone.mp3", "clip-wmv2.wmv"}) fs::copy_file(kSamples / name, media.path() / name);
  {
    Program batch(cwd.path(), config.path(), {media.path().string(), "/e"});
    ASSERT_EQ(batch.Finish(), 255) << batch.Errors();
  }
  Program csv(cwd.path(), config.path(), {"--csv", media.path().string()});
  ASSERT_EQ(csv.Finish(), 0) << csv.Errors();
  const auto exported = test::ReadFileBytes(cwd.path() / "morvelin-list.csv");
  EXPECT_EQ(csv.Output(), std::string(exported.begin(), exported.end()));
  EXPECT_EQ(std::count(csv.Output().begin(), csv.Output().end(), '\n'), 4);  // the header and three rows
}

// One line per stream, each with the header's 23 fields: the AVI's video and MP3 audio, the MP3's
// audio alone.
TEST(ScriptRun, CsvWithStreamsWritesALinePerStream) {
  const ScriptResult run = RunScript({"--csv", "--streams", "--fast", Sample("clip-xvid-mp3.avi"), Sample("tone.mp3")});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::vector<std::string>> lines;
  std::stringstream text(run.output);
  for (std::string line; std::getline(text, line);) {
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << "CR LF line ends, as the export's";
    line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line + ";");
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    lines.push_back(fields);
  }
  ASSERT_EQ(lines.size(), 4u) << run.output;
  for (const auto& fields : lines) EXPECT_EQ(fields.size(), 23u);
  EXPECT_EQ(lines[0][0], "File");
  EXPECT_EQ(lines[0][22], "Package");
  const struct {
    std::string file, index, kind;
  } expected[] = {{Sample("clip-xvid-mp3.avi"), "0", "video"}, {Sample("clip-xvid-mp3.avi"), "1", "audio"}, {Sample("tone.mp3"), "0", "audio"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(lines[i + 1][0], expected[i].file);
    EXPECT_EQ(lines[i + 1][1], expected[i].index);
    EXPECT_EQ(lines[i + 1][2], expected[i].kind);
  }
  EXPECT_NE(lines[1][9], "") << "the video's width";
  EXPECT_EQ(lines[1][15], "") << "no channels on a video line";
  EXPECT_NE(lines[3][15], "") << "the MP3's channels";
}

// A Matroska file ffmpeg makes with a video, two audio streams in German and English and an SRT
// subtitle in French; its path, or empty when ffmpeg is not there.
std::string MadeMultiLanguageMatroska() {
  if (!test::ProgramInPath("ffmpeg")) return {};
  const test::MadeMedia media("script-streams");
  const fs::path srt = media.path() / "subtitles.srt";
  std::ofstream(srt) << "1\n00:00:00,000 --> 00:00:00,500\nBonjour\n\n2\n00:00:00,500 --> 00:00:01,000\nAu revoir\n";
  const fs::path mkv = media.path() / "languages.mkv";
  std::string log;
  const int status = media.Make(mkv, {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1",
                                      "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-f", "lavfi", "-i",
                                      "sine=frequency=880:duration=1", "-i", srt.string(), "-map", "0", "-map", "1", "-map",
                                      "2", "-map", "3", "-c:v", "mpeg4", "-c:a", "mp2", "-c:s", "srt", "-metadata:s:a:0",
                                      "language=ger", "-metadata:s:a:0", "title=Deutsch", "-metadata:s:a:1", "language=eng",
                                      "-metadata:s:s:0", "language=fre", "-metadata", "title=Languages", mkv.string()},
                                 &log);
  EXPECT_EQ(status, 0) << log;
  return status == 0 ? mkv.string() : std::string();
}

// What is certain while the streams come from the record: the video and both audio streams, each
// with the members every stream has.
// The one object --json --fast writes for path; a Null value when the run failed.
test::Json JsonOfOneFile(const std::string& path) {
  const ScriptResult run = RunScript({"--json", "--fast", path});
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto json = ParseJson(run.output);
  EXPECT_TRUE(json && json->items().size() == 1u) << run.output;
  return json && json->items().size() == 1u ? json->items()[0] : test::Json();
}

TEST(ScriptRun, JsonListsTheStreamsOfAMultiLanguageMatroskaFile) {
  const std::string mkv = MadeMultiLanguageMatroska();
  if (mkv.empty()) GTEST_SKIP() << "no ffmpeg";
  const test::Json file = JsonOfOneFile(mkv);
  const std::string run = "in " + mkv;
  EXPECT_EQ(file["Audio streams"].number(), 2);
  const std::vector<test::Json>& streams = file["Streams"].items();
  ASSERT_GE(streams.size(), 3u) << run;
  size_t audio = 0;
  for (const test::Json& stream : streams) {
    audio += stream["Kind"].text() == "audio";
    for (const char* key : {"Kind", "Id", "Codec", "Codec tag", "Codec name", "Language", "Language (BCP-47)", "Title",
                            "Default", "Forced", "Playable", "Decoder", "Missing", "Package"})
      EXPECT_NE(stream.keys().end(), std::find(stream.keys().begin(), stream.keys().end(), key)) << key;
  }
  EXPECT_EQ(audio, 2u);
  EXPECT_EQ(streams[0]["Kind"].text(), "video");
  EXPECT_EQ(streams[0]["Width"].number(), 64);
  EXPECT_TRUE(file["Chapters"].kind() == test::Json::Kind::Array && file["Tags"].kind() == test::Json::Kind::Object);
}

// The languages, title and subtitle as the Matroska reader lists them.
TEST(ScriptRun, JsonGivesTheLanguagesTitlesAndSubtitlesOfAMatroskaFile) {
  const std::string mkv = MadeMultiLanguageMatroska();
  if (mkv.empty()) GTEST_SKIP() << "no ffmpeg";
  const test::Json file = JsonOfOneFile(mkv);
  const std::vector<test::Json>& streams = file["Streams"].items();
  ASSERT_EQ(streams.size(), 4u);
  const struct {
    const char *kind, *codec, *language;
  } expected[] = {{"video", "mpeg4", nullptr}, {"audio", "mp2", "ger"}, {"audio", "mp2", "eng"}, {"subtitle", "subrip", "fre"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(streams[i]["Kind"].text(), expected[i].kind);
    EXPECT_EQ(streams[i]["Codec"].text(), expected[i].codec);
    if (expected[i].language) {
      EXPECT_EQ(streams[i]["Language"].text(), expected[i].language);
    }
  }
  EXPECT_EQ(streams[1]["Title"].text(), "Deutsch");
  EXPECT_EQ(file["Tags"]["title"].text(), "Languages");
}

TEST(ScriptRun, JsonLinesAnswersEachPathBeforeTheNextArrives) {
  test::TempDir cwd, config;
  Program program(cwd.path(), config.path(), {"--jsonl", "--fast"});
  program.Send(Sample("tone.mp3") + "\n");
  const auto first = ParseJson(program.ReadLine());
  ASSERT_TRUE(first && first->kind() == test::Json::Kind::Object);
  EXPECT_EQ((*first)["File"].text(), Sample("tone.mp3"));
  EXPECT_EQ((*first)["Video supported"].kind() == test::Json::Kind::Null, true);  // an audio file has no video values

  const std::string missing = (cwd.path() / "gone.avi").string();
  program.Send(missing + "\n");
  const auto second = ParseJson(program.ReadLine());
  ASSERT_TRUE(second && second->kind() == test::Json::Kind::Object);
  EXPECT_EQ((*second)["File"].text(), missing);
  EXPECT_NE((*second)["Error"].text(), "");

  program.Send(Sample("clip-xvid-mp3.avi") + "\n\n");  // an empty line is skipped
  const auto third = ParseJson(program.ReadLine());
  ASSERT_TRUE(third);
  EXPECT_EQ((*third)["Container"].text(), "AVI");
  EXPECT_EQ(program.Finish(), 1);  // one path was not analysed
  EXPECT_EQ(program.Output(), "");
  EXPECT_NE(program.Errors().find(missing), std::string::npos) << program.Errors();
}

// A folder given on standard input comes out in the order --json gives it: the order of the sorted
// list, whatever order the folder lists its files in.
TEST(ScriptRun, JsonLinesGiveAFoldersFilesInTheOrderOfJson) {
  const auto files = [](const std::string& text, bool lines) {
    std::vector<std::string> names;
    if (lines) {
      std::stringstream in(text);
      for (std::string line; std::getline(in, line);) names.push_back(test::Json::Parse(line)["File"].text());
    } else {
      const test::Json whole = test::Json::Parse(text);
      for (const test::Json& row : whole.items()) names.push_back(row["File"].text());
    }
    return names;
  };
  for (const char* jobs : {"1", "3"}) {
    const ScriptResult json = RunScript({"--fast", "--jobs", jobs, "--json", kSamples.string()});
    const ScriptResult lines = RunScript({"--fast", "--jobs", jobs, "--jsonl"}, kSamples.string() + "\n");
    const std::vector<std::string> expected = files(json.output, false);
    EXPECT_GT(expected.size(), 3u) << json.output;
    EXPECT_EQ(files(lines.output, true), expected) << "jobs " << jobs;
  }
}

TEST(ScriptRun, ExitStatusSaysWhetherEveryPathWasAnalysed) {
  test::TempDir media;
  const std::string garbage = media.Write("noise.avi", std::string(300, 'x')).string();
  const std::string fifo = (media.path() / "pipe.mpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (media.path() / "missing.avi").string();
  struct Case {
    std::vector<std::string> paths;
    int status;
    std::string named;  // the path standard error must name
  } cases[] = {
      {{Sample("tone.mp3")}, 0, ""},
      {{missing}, 1, missing},
      {{Sample("tone.mp3"), missing}, 1, missing},
      {{fifo}, 1, fifo},  // never opened: it would wait for a writer
      {{garbage}, 1, garbage},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--json", "--fast"};
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    const ScriptResult run = RunScript(args);
    EXPECT_EQ(run.status, c.status) << c.paths.back() << "\n" << run.errors;
    const auto json = ParseJson(run.output);
    ASSERT_TRUE(json && json->kind() == test::Json::Kind::Array) << run.output;
    EXPECT_EQ(json->items().size(), c.paths.size() - (c.status ? 1 : 0));  // the good files keep their rows
    if (!c.named.empty()) {
      EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
  }
}

TEST(ScriptRun, AFileThatCannotBeReadIsNamedWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  test::TempDir media;
  const fs::path locked = media.path() / "locked.avi";
  fs::copy_file(kSamples / "clip-xvid-mp3.avi", locked);
  fs::permissions(locked, fs::perms::none);
  const ScriptResult run = RunScript({"--csv", locked.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(locked.string()), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("ermission"), std::string::npos) << run.errors;
}

// --trace: each reader says where it read and why it stopped, one whole line per event after the
// file's path; damaged files of several families each name their failure, a good file reads.
TEST(ScriptRun, TraceNamesWhatEachReaderReadAndWhyItStopped) {
  test::TempDir media;
  const auto cut = [&](const char* sample, size_t keep, const char* name) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(kSamples / sample);
    return media.Write(name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + keep)).string();
  };
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {cut("clip-h264-aac.mkv", 60, "header-only.mkv"), "MKV: stopped: headers incomplete"},
      {cut("clip-h264-aac.mp4", 2000, "no-moov.mp4"), "MP4: stopped: headers incomplete"},
      {cut("clip-xvid-mp3.avi", 12, "riff-only.avi"), "AVI: stopped: headers incomplete"},
      {cut("clip-wmv2.wmv", 300, "cut.wmv"), "ASF: header object at 134, 156 bytes"},
      {cut("tone.mp3", 200, "cut.mp3"), "MP3: stopped: not this format"},
      {Sample("clip-mpeg2-mp2.ts"), "TS: read ("},
  };
  std::vector<std::string> args = {"--trace", "--fast", "--json"};
  for (const auto& c : cases) args.push_back(c.path);
  const ScriptResult traced = RunScript(args);
  for (const auto& c : cases)
    EXPECT_NE(traced.errors.find("trace: " + c.path + ": " + c.expected), std::string::npos) << c.expected << "\n" << traced.errors;
  EXPECT_NE(traced.errors.find("MP4: box 'ftyp' at 0"), std::string::npos) << traced.errors;

  args.erase(args.begin());
  const ScriptResult quiet = RunScript(args);
  EXPECT_EQ(quiet.errors.find("trace:"), std::string::npos) << quiet.errors;
  EXPECT_EQ(quiet.output, traced.output);
}

TEST(ScriptRun, UsageErrorsEndWithStatusTwoAndWriteNothing) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--json"}, {"--csv", "--json", "x"}, {"--jsonl", "x"}, {"--frobnicate", "x"}, {"-r"},
           {"--jobs", "0", "--json", "x"}, {"--json", "x", "--jobs"}, {"--jobs=many", "--csv", "x"},
           {"--streams", "--json", "x"}, {"--jsonl", "--streams"}}) {
    const ScriptResult run = RunScript(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.output, "") << args[0];
    EXPECT_NE(run.errors.find("--help"), std::string::npos) << run.errors;
  }
  EXPECT_EQ(RunScript({"--jobs", "3", "--json", Sample("tone.mp3"), "--fast"}).status, 0);
}

// Options after a path are honoured; the export switch anywhere but after its one path is a wrong
// command line. Never a window the caller did not ask for: without a display it would abort.
TEST(ScriptRun, SwitchesAfterAPathAreHonouredOrAWrongCommandLine) {
  const std::string tone = Sample("tone.mp3"), clip = Sample("clip-xvid-mp3.avi");
  struct Case {
    std::vector<std::string> args;
    int status;  // 0: the JSON of tone.mp3; 255: its export; 2: the usage named, nothing written
  } cases[] = {
      {{tone, "--json", "--fast"}, 0}, {{tone, "/e"}, 255},          {{tone, "/E"}, 2}, {{"/e", "--json", tone}, 2},
      {{tone, "--json", "/e"}, 2},     {{tone, "/e", clip}, 2},      {{tone, clip, "/e"}, 2},
      {{"/e"}, 2},                     {{"/e", tone}, 2},
  };
  test::ProgramRunOptions options;
  options.limit = std::chrono::seconds(120);
  options.env = {"GST_REGISTRY=" MORVELIN_GST_TEST_REGISTRY};
  for (const Case& c : cases) {
    test::TempDir cwd, config;
    const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), c.args, options);
    std::string what;
    for (const std::string& arg : c.args) what += arg + " ";
    EXPECT_EQ(run.exitStatus, c.status) << what << "\n" << run.errors;
    const fs::path exported = cwd.path() / "morvelin-list.csv";
    if (c.status == 0) {
      const auto json = ParseJson(run.output);
      ASSERT_TRUE(json && json->kind() == test::Json::Kind::Array) << run.output;
      EXPECT_EQ(json->items().size(), 1u);
    } else if (c.status == 255) {
      const auto lines = test::CrlfLines(exported);
      ASSERT_EQ(lines.size(), 2u) << what;
      EXPECT_EQ(lines[1].rfind(tone + ";MP3;", 0), 0u) << lines[1];
    } else {
      EXPECT_NE(run.errors.find("--help"), std::string::npos) << what << "\n" << run.errors;
      EXPECT_EQ(run.output, "") << what;
      EXPECT_FALSE(fs::exists(exported)) << what;
    }
  }
}

// A folder that cannot be listed, however deep in a large tree, is named with its reason and makes
// the run's status 1; the rest of the tree is analysed.
TEST(ScriptRun, AFolderThatCannotBeListedIsNamedWithTheReason) {
  test::TempDir cwd, config, media;
  for (int folder = 0; folder < 100; ++folder)
    for (int file = 0; file < 100; ++file) media.Write("d" + std::to_string(folder) + "/n" + std::to_string(file) + ".txt", "");
  fs::copy_file(kSamples / "tone.mp3", media.path() / "d57" / "tone.mp3");
  const fs::path locked = media.path() / "d42" / "locked";
  media.Write("d42/locked/hidden.mp3", "");
  fs::permissions(locked, fs::perms::none);
  test::ProgramRunOptions options;
  options.filePermissionsEnforced = true;
  options.env = {"GST_REGISTRY=" MORVELIN_GST_TEST_REGISTRY};
  const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), {"--json", "--fast", "-r", media.path().string()}, options);
  fs::permissions(locked, fs::perms::owner_all);
  if (run.exitStatus == test::kCannotEnforcePermissions) GTEST_SKIP() << "file modes cannot be enforced on root here";
  EXPECT_EQ(run.exitStatus, 1) << run.errors;
  EXPECT_NE(run.errors.find("not analysed: " + locked.string() + ": Permission denied"), std::string::npos) << run.errors;
  const auto json = ParseJson(run.output);
  ASSERT_TRUE(json && json->kind() == test::Json::Kind::Array) << run.output;
  EXPECT_EQ(json->items().size(), 1u);  // tone.mp3
}

// GStreamer's plugin scanner stops itself, as one hung on a broken plugin would: the registry scan
// runs in the framework's worker under its start bound (60 s), never unbounded in the program, and
// the run ends with the file's row and the reason the framework could not answer.
TEST(ScriptRun, AHangingPluginScanCostsTheFrameworkNotTheRun) {
  test::TempDir cwd, config, tools;
  const fs::path scanner = tools.Write("gst-plugin-scanner", "#!/bin/sh\nkill -STOP $$\n");
  fs::permissions(scanner, fs::perms::owner_all);
  test::ProgramRunOptions options;
  options.limit = std::chrono::seconds(120);
  options.env = {"GST_PLUGIN_SCANNER=" + scanner.string(), "GST_REGISTRY=" + (tools.path() / "registry.bin").string()};
  const test::ProgramRun run = test::RunInFolder(cwd.path(), config.path(), {"--json", Sample("tone.mp3")}, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.errors.find("GStreamer is unavailable: The media framework's worker did not start (it did not answer within 60 s)"),
            std::string::npos)
      << run.errors;
  const auto json = ParseJson(run.output);
  ASSERT_TRUE(json && json->kind() == test::Json::Kind::Array && json->items().size() == 1) << run.output;
  EXPECT_EQ(json->items()[0]["Container"].text(), "MP3");
}

TEST(ScriptRun, HelpAndVersionGoToStandardOutput) {
  const ScriptResult help = RunScript({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--jsonl"), std::string::npos);
  const ScriptResult version = RunScript({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("morvelin ", 0), 0u) << version.output;
}

}  // namespace
}  // namespace mv
