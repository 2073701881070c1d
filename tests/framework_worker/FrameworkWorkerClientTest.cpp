// The framework client against a worker that misbehaves on request (fake/FakeFrameworkWorker.cpp):
// every way a worker can fail costs the one question a clear reason, and the next question is
// answered by a fresh worker.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <thread>

#include "support/TestSupport.h"
#include "sys/linux/FrameworkWorkerClient.h"

namespace mv::sys {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kAddressSpace = 0;  // AddressSanitizer's shadow memory admits no limit
#else
constexpr uint64_t kAddressSpace = uint64_t(1) << 30;
#endif

FrameworkWorkerSettings FakeWorker(std::vector<std::string> arguments = {}) {
  FrameworkWorkerSettings settings;
  settings.launch = {FAKE_FRAMEWORK_WORKER, std::move(arguments), "fake-worker", kAddressSpace};
  settings.startTimeout = 10s;
  settings.answerMargin = 500ms;
  return settings;
}

// The fake looks at the file's name only: no file needs to exist.
WidePath File(const std::string& name) { return FromNative("/nowhere/" + name); }

RenderResult Render(MediaFramework& media, const std::string& name, DecoderFilter skip = nullptr) {
  return media.Render(File(name), {500ms, std::move(skip)});
}

std::string WorkerPid(MediaFramework& media) {
  const RenderResult result = Render(media, "pid");
  EXPECT_TRUE(result.rendered) << result.error;
  return result.error;
}

bool IsZombie(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t nameEnd = text.rfind(')');
  return nameEnd != std::string::npos && text.compare(nameEnd, 4, ") Z ") == 0;
}

TEST(FrameworkWorkerClient, AnswersComeFromOneWorkerThatStaysForTheNextQuestion) {
  FrameworkWorkerClient media(FakeWorker());
  const std::string pid = WorkerPid(media);
  // Any bytes of a name get through: the path goes over as the file system's bytes.
  const std::string path = "/nowhere/caf\xc3\xa9 \xff\x01.avi";
  const RenderResult played = media.Render(FromNative(path), {});
  ASSERT_TRUE(played.rendered) << played.error;
  EXPECT_EQ(played.error, path);
  ASSERT_EQ(played.streams.size(), 1u);
  EXPECT_EQ(played.streams[0].decoderFactory, "fakedec");
  const DiscoverResult listed = media.Discover(File("tone.mp3"), 500ms);
  ASSERT_TRUE(listed.ok) << listed.error;
  ASSERT_EQ(listed.streams.size(), 1u);
  EXPECT_EQ(listed.streams[0].sampleRate, 44100u);
  const DiscoverResult typed = media.Identify(File("tone.wv"), 500ms);
  ASSERT_TRUE(typed.ok);
  EXPECT_EQ(typed.streams.at(0).codingName, "Fake type");
  EXPECT_EQ(typed.error, pid);
  EXPECT_EQ(WorkerPid(media), pid);
}

// Type questions take a moment each: asked on several threads at once they wait for the one worker
// rather than start others, which playback questions may.
TEST(FrameworkWorkerClient, TypeQuestionsShareOneWorker) {
  FrameworkWorkerSettings settings = FakeWorker();
  settings.maxWorkers = 3;
  FrameworkWorkerClient media(settings);
  std::string slowPid, quickPid;
  std::thread slow([&] { slowPid = media.Identify(File("slow"), 2s).error; });
  std::this_thread::sleep_for(100ms);  // the slow question holds the worker now
  quickPid = media.Identify(File("quick"), 2s).error;
  slow.join();
  EXPECT_FALSE(slowPid.empty());
  EXPECT_EQ(quickPid, slowPid);
}

TEST(FrameworkWorkerClient, AFailingWorkerCostsOneAnswerAndAFreshOneTakesTheNext) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"segv", "The media framework failed on this file (it ended on signal SIGSEGV)"},
      {"exit", "The media framework failed on this file (it exited with code 3)"},
      {"hang", "The media framework failed on this file (it did not answer within 1 s)"},
      {"garbage", "The media framework failed on this file (it sent an answer that cannot be read)"},
      {"huge", "The media framework failed on this file (it sent an answer that cannot be read)"},
      {"wrong-kind", "The media framework failed on this file (it sent an answer that cannot be read)"},
      // Asked without a filter, the worker has no business asking about decoders.
      {"question", "The media framework failed on this file (it sent an answer that cannot be read)"},
  };
  FrameworkWorkerClient media(FakeWorker());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = WorkerPid(media);
    const RenderResult failed = Render(media, c.file);
    EXPECT_FALSE(failed.rendered);
    EXPECT_EQ(failed.error, c.reason);
    EXPECT_NE(WorkerPid(media), before);
  }
  const DiscoverResult failed = media.Discover(File("segv"), 500ms);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "The media framework failed on this file (it ended on signal SIGSEGV)");
  EXPECT_TRUE(Render(media, "clip.avi").rendered);
}

TEST(FrameworkWorkerClient, AWorkerKilledBetweenQuestionsIsReplacedWithoutAFailure) {
  FrameworkWorkerClient media(FakeWorker());
  const std::string pid = WorkerPid(media);
  ASSERT_EQ(kill(std::stoi(pid), SIGKILL), 0);
  // Gone before the next question: a zombie that its parent, the client, has not collected yet.
  for (int polls = 0; polls < 500 && !IsZombie(pid); ++polls) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(IsZombie(pid));
  const RenderResult played = Render(media, "clip.avi");
  EXPECT_TRUE(played.rendered) << played.error;
  EXPECT_NE(WorkerPid(media), pid);
}

TEST(FrameworkWorkerClient, TheCallersFilterDecidesEachDecoderAfreshForEveryFile) {
  FrameworkWorkerClient media(FakeWorker());
  std::vector<std::string> asked;
  bool h264Disabled = false;
  const DecoderFilter skip = [&](std::string_view name) {
    asked.emplace_back(name);
    return h264Disabled && name == "avdec_h264";
  };
  EXPECT_EQ(Render(media, "ask:avdec_h264").error, "unasked");  // no filter: nothing to ask
  EXPECT_EQ(Render(media, "ask:avdec_h264", skip).error, "keep");  // the worker asks back
  h264Disabled = true;  // the user disables it on the codecs page
  EXPECT_EQ(Render(media, "ask:avdec_h264", skip).error, "skip");  // answered with the question
  EXPECT_EQ(Render(media, "ask:avdec_aac", skip).error, "keep");
  // Once per decoder and file: a decoder asked about before is answered in advance, not again.
  EXPECT_EQ(asked, (std::vector<std::string>{"avdec_h264", "avdec_h264", "avdec_h264", "avdec_aac"}));
}

TEST(FrameworkWorkerClient, AWorkerThatDoesNotStartIsReported) {
  test::TempDir dir;
  const std::string starts = (dir.path() / "starts").string();
  FrameworkWorkerSettings silent = FakeWorker({"never-ready", starts});
  silent.startTimeout = 300ms;
  FrameworkWorkerSettings missing = FakeWorker();
  missing.launch.program = "/nowhere/no-such-worker";
  const struct {
    FrameworkWorkerSettings settings;
    const char* reason;
  } cases[] = {{silent, "The media framework's worker did not start (it did not answer within 0.3 s)"},
               {missing, "The media framework's worker did not start (it exited with code 127)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    FrameworkWorkerClient media(c.settings);
    const RenderResult result = Render(media, "clip.avi");
    EXPECT_FALSE(result.rendered);
    EXPECT_EQ(result.error, c.reason);
    std::string reason;
    EXPECT_FALSE(media.StartWorker(&reason));
    EXPECT_EQ(reason, c.reason);
  }
  // One that did not answer in time is not started again: each would wait as long.
  EXPECT_EQ(test::ReadFileBytes(starts).size(), std::string("started\n").size());
}

// A worker started ahead of the questions is the one that answers the first.
TEST(FrameworkWorkerClient, AWorkerStartedAheadAnswersTheFirstQuestion) {
  FrameworkWorkerClient media(FakeWorker());
  ASSERT_TRUE(media.StartWorker(nullptr));
  const std::string pid = WorkerPid(media);
  EXPECT_EQ(WorkerPid(media), pid);
  ASSERT_TRUE(media.StartWorker(nullptr));
  EXPECT_EQ(WorkerPid(media), pid);
}

TEST(FrameworkWorkerClient, TheWorkerRunsUnderTheAddressSpaceLimit) {
  if (kAddressSpace == 0) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  FrameworkWorkerClient media(FakeWorker());
  EXPECT_EQ(Render(media, "limit").error, std::to_string(kAddressSpace));
  // 3 GiB cannot be had under 1 GiB: the allocation fails and the worker aborts.
  EXPECT_EQ(Render(media, "alloc").error, "The media framework failed on this file (it ended on signal SIGABRT)");
  EXPECT_TRUE(Render(media, "clip.avi").rendered);
}

TEST(FrameworkWorkerClient, CallsFromSeveralThreadsShareUpToTheMostWorkers) {
  FrameworkWorkerSettings settings = FakeWorker();
  settings.maxWorkers = 2;
  FrameworkWorkerClient media(settings);
  std::mutex mutex;
  std::set<std::string> pids;
  int failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        const RenderResult result = Render(media, (t == 0 && i == 5) ? "segv" : "pid");
        const std::lock_guard lock(mutex);
        if (result.rendered)
          pids.insert(result.error);
        else
          ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 1);
  // Two workers at a time, and the one that crashed replaced once.
  EXPECT_LE(pids.size(), 3u);
}

}  // namespace
}  // namespace mv::sys
