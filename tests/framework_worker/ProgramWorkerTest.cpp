// The program's own worker (morvelin --framework-worker) on GStreamer: a file that crashes one of its
// plugins costs that file's answer, and the next file is answered as before.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgramMediaFramework.h"
#include "support/TestSupport.h"
#include "sys/linux/FrameworkWorkerClient.h"

namespace mv::sys {
namespace {

using namespace std::chrono_literals;

FrameworkWorkerClient ProgramWorker() {
  FrameworkWorkerSettings settings;
  settings.launch = {MORVELIN_BINARY, {std::string(kFrameworkWorkerSwitch)}, "morvelin", 0};
  return FrameworkWorkerClient(settings);
}

WidePath Sample(const std::string& name) { return test::Wide(std::string(MORVELIN_DATA_DIR) + "/samples/" + name); }

const RenderedStream* Find(const RenderResult& result, StreamKind kind) {
  const auto it = std::find_if(result.streams.begin(), result.streams.end(),
                               [kind](const RenderedStream& s) { return s.kind == kind; });
  return it == result.streams.end() ? nullptr : &*it;
}

TEST(ProgramWorker, AFileThatCrashesGStreamerCostsItsOwnAnswerOnly) {
  FrameworkWorkerClient media = ProgramWorker();
  const RenderResult before = media.Render(Sample("clip-xvid-mp3.avi"), {});
  ASSERT_TRUE(before.rendered) << before.error;

  // GStreamer's RealMedia demuxer dies on SIGSEGV in a streaming thread on this file (PROVENANCE.md).
  const WidePath hostile = test::Wide(test::FixturePath("hostile/realmedia-mutated-1.rm"));
  const RenderResult crashed = media.Render(hostile, {});
  EXPECT_FALSE(crashed.rendered);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's own SEGV handler reports the crash and exits instead.
  EXPECT_EQ(crashed.error.rfind("The media framework failed on this file (it ", 0), 0u) << crashed.error;
#else
  EXPECT_EQ(crashed.error, "The media framework failed on this file (it ended on signal SIGSEGV)");
#endif
  const DiscoverResult discovered = media.Discover(hostile, 5s);
  EXPECT_FALSE(discovered.ok);
  EXPECT_EQ(discovered.error.rfind("The media framework failed on this file", 0), 0u) << discovered.error;

  const RenderResult after = media.Render(Sample("clip-xvid-mp3.avi"), {});
  ASSERT_TRUE(after.rendered) << after.error;
  ASSERT_EQ(after.streams.size(), before.streams.size());
  for (size_t i = 0; i < after.streams.size(); ++i)
    EXPECT_EQ(after.streams[i].decoderFactory, before.streams[i].decoderFactory);
  const DiscoverResult tone = media.Discover(Sample("tone.mp3"), 5s);
  ASSERT_TRUE(tone.ok) << tone.error;
  ASSERT_EQ(tone.streams.size(), 1u);
  EXPECT_EQ(tone.streams[0].kind, StreamKind::Audio);
}

// What GStreamer's plugins print (libav's notes on RealAudio files ...) stays off the user's terminal:
// the worker's standard output and error lead nowhere, unless GStreamer's debug output was asked for
// or a sanitizer may report there.
TEST(ProgramWorker, ThePluginsPrintoutsLeadNowhere) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's reports go to standard error";
#endif
  if (const char* debug = std::getenv("GST_DEBUG"); debug && *debug) GTEST_SKIP() << "GST_DEBUG asks for the output";
  FrameworkWorkerClient media = ProgramWorker();
  ASSERT_TRUE(media.Render(Sample("clip-rv10-ac3.rm"), {}).rendered);
  // The worker: this process's child that runs the program.
  std::vector<std::string> targets;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // not a process
    const std::string stat = test::ReadFileText(entry.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || std::atoi(stat.c_str() + close + 4) != ::getpid()) continue;
    if (test::ReadFileText(entry.path() / "cmdline").find(std::string(kFrameworkWorkerSwitch)) == std::string::npos) continue;
    for (const char* fd : {"fd/1", "fd/2"}) targets.push_back(std::filesystem::read_symlink(entry.path() / fd).string());
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"/dev/null", "/dev/null"}));
}

TEST(ProgramWorker, DecodersTheCallerLeavesOutAreNotLinked) {
  FrameworkWorkerClient media = ProgramWorker();
  RenderOptions options;
  std::vector<std::string> asked;
  options.skipDecoder = [&asked](std::string_view factory) {
    asked.emplace_back(factory);
    return factory.find("h264") != std::string_view::npos;
  };
  const RenderResult result = media.Render(test::Wide(test::FixturePath("probe/h264-aac.mp4")), options);
  ASSERT_TRUE(result.rendered) << result.error;  // the audio still plays
  const RenderedStream* video = Find(result, StreamKind::Video);
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->decoded);
  const RenderedStream* audio = Find(result, StreamKind::Audio);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->decoded);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "avdec_h264"), asked.end());
}

}  // namespace
}  // namespace mv::sys
