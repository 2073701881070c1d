// Files analysed on several threads reach the caller in their order, however long each takes; files
// are opened ahead, several at once, when openings wait (and not when they are only slow); a stop
// starts no further file; the threads run only a few files ahead of the one the caller waits for.
#include "core/InOrderAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mv {
namespace {

std::vector<sys::WidePath> Names(int count) {
  std::vector<sys::WidePath> files;
  for (int i = 0; i < count; ++i) files.push_back(u"f" + std::u16string(1, char16_t(u'A' + i % 26)) + u"-" +
                                                  sys::FromNative(std::to_string(i)));
  return files;
}

void CountUp(std::atomic<int>& now, std::atomic<int>& most) {
  const int value = ++now;
  for (int seen = most; value > seen && !most.compare_exchange_weak(seen, value);) {}
}

// An analysis that takes longer for some files than for others, and remembers what it was asked. Its
// opening marks the opened file with the path, and waits (up to a bound) until `opensTogether` opens
// are under way, as reads on a slow share would.
struct Recorder {
  std::mutex mutex;
  std::condition_variable openStarted;
  std::vector<sys::WidePath> opened;
  std::vector<sys::WidePath> started;
  std::atomic<int> opening{0};
  std::atomic<int> mostOpening{0};
  std::atomic<int> running{0};
  std::atomic<int> mostRunning{0};
  int opensTogether = 1;

  OpenedMedia Open(const sys::WidePath& path) {
    std::unique_lock lock(mutex);
    opened.push_back(path);
    CountUp(opening, mostOpening);
    openStarted.notify_all();
    openStarted.wait_for(lock, std::chrono::seconds(2), [&] { return mostOpening >= opensTogether; });
    --opening;
    OpenedMedia media;
    media.openFailure = sys::ToNative(path);
    return media;
  }

  FileAnalysis Analyse(const sys::WidePath& path, const OpenedMedia& media) {
    EXPECT_EQ(media.openFailure, sys::ToNative(path));
    {
      const std::lock_guard lock(mutex);
      started.push_back(path);
    }
    CountUp(running, mostRunning);
    std::this_thread::sleep_for(std::chrono::milliseconds(path.size() % 3 == 0 ? 6 : 1));
    --running;
    FileAnalysis done;
    done.caption = path;
    return done;
  }
};

TEST(InOrderAnalysis, RowsComeInTheFilesOrderWhateverTheThreads) {
  const std::vector<sys::WidePath> files = Names(40);
  for (unsigned jobs : {1u, 2u, 4u}) {
    Recorder recorder;
    std::vector<sys::WidePath> delivered;
    bool delivererIsCaller = true;
    const std::thread::id caller = std::this_thread::get_id();
    AnalyseInOrder(files, jobs,
                   {[&](const sys::WidePath& path) { return recorder.Open(path); },
                    [&](const sys::WidePath& path, OpenedMedia&& media) { return recorder.Analyse(path, media); },
                    [&](const sys::WidePath& path, FileAnalysis&& done) {
                      delivererIsCaller &= std::this_thread::get_id() == caller;
                      EXPECT_EQ(done.caption, path);
                      delivered.push_back(path);
                      return true;
                    },
                    [] { return true; }});
    EXPECT_EQ(delivered, files) << jobs;
    EXPECT_TRUE(delivererIsCaller);
    EXPECT_LE(recorder.mostRunning, int(jobs));
    EXPECT_EQ(recorder.started.size(), files.size());
    EXPECT_EQ(recorder.opened.size(), files.size());
  }
}

TEST(InOrderAnalysis, FilesAreOpenedAheadManyAtOnce) {
  // Two workers, yet eight files wait on their reads together.
  Recorder recorder;
  recorder.opensTogether = 8;
  size_t delivered = 0;
  AnalyseInOrder(Names(40), 2,
                 {[&](const sys::WidePath& path) { return recorder.Open(path); },
                  [&](const sys::WidePath& path, OpenedMedia&& media) { return recorder.Analyse(path, media); },
                  [&](const sys::WidePath&, FileAnalysis&&) { return ++delivered > 0; },
                  [] { return true; }});
  EXPECT_EQ(delivered, 40u);
  EXPECT_GE(recorder.mostOpening, 8);
  EXPECT_LE(recorder.mostRunning, 2);
}

TEST(InOrderAnalysis, OpeningsSlowedByABusyProcessorOpenNothingAhead) {
  // Each opening takes 3 ms on the processor, as on a loaded machine, without waiting on a read.
  std::atomic<int> opening{0}, mostOpening{0};
  AnalyseInOrder(Names(24), 2,
                 {[&](const sys::WidePath&) {
                    CountUp(opening, mostOpening);
                    for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
                         std::chrono::steady_clock::now() < end;) {
                    }
                    --opening;
                    return OpenedMedia{};
                  },
                  [](const sys::WidePath&, OpenedMedia&&) { return FileAnalysis{}; },
                  [](const sys::WidePath&, FileAnalysis&&) { return true; }, [] { return true; }});
  EXPECT_LE(mostOpening, 2);
}

TEST(InOrderAnalysis, AStopStartsNoFurtherFileAndTheThreadsStayCloseBehind) {
  const std::vector<sys::WidePath> files = Names(200);
  // Stopped by the delivery of the tenth file, and by the caller's wait.
  for (bool stopWhileWaiting : {false, true}) {
    Recorder recorder;
    size_t delivered = 0;
    AnalyseInOrder(files, 4,
                   {[&](const sys::WidePath& path) { return recorder.Open(path); },
                    [&](const sys::WidePath& path, OpenedMedia&& media) { return recorder.Analyse(path, media); },
                    [&](const sys::WidePath&, FileAnalysis&&) { return ++delivered < 10 || stopWhileWaiting; },
                    [&] { return !stopWhileWaiting || delivered < 10; }});
    EXPECT_GE(delivered, 10u);
    EXPECT_LE(delivered, 11u);
    // Four threads, each at most sixteen files ahead of the one the caller waits for, and the files
    // opened ahead of them.
    EXPECT_LE(recorder.started.size(), delivered + 4 * 16 + 4);
    EXPECT_LE(recorder.opened.size(), recorder.started.size() + 16);
  }
}

}  // namespace
}  // namespace mv
