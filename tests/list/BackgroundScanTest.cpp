/*
 * Drives BackgroundScan through a CollectingSink, which records each finished file's native path
 * and the end signal under its mutex, from the scan's thread. Twelve small AVI files are written
 * with names that count down, so the request's order differs from name order. A missing path and
 * an empty one are added among them. Only the written files must arrive, in request order, with
 * one and with four threads. A last run stops the scan from inside the sink once three files are
 * in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "list/BackgroundScan.h"
#include "readers/ContainerTable.h"
#include "support/AnalysisHarness.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

// Collects what a scan hands on, from the scan's thread, and lets the test wait for its end.
class CollectingSink final : public ScanSink {
 public:
  void FileDone(const sys::WidePath& path, FileAnalysis&&) override {
    const std::lock_guard lock(mutex);
    files.push_back(sys::ToNative(path));
    // onFile runs with the mutex held, on the scan's thread. The stop test calls Stop from here.
    if (onFile) onFile(files.size());
  }
  void ScanEnded(bool wasStopped) override {
    const std::lock_guard lock(mutex);
    ended = true;
    stopped = wasStopped;
    changed.notify_all();
  }
  void WaitForEnd() {
    std::unique_lock lock(mutex);
    // The 20-second bound turns a scan that never ends into a failed assertion instead of a hung
    // test. The predicate also covers an end that was signalled before the wait began.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return ended; }));
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> files;
  std::function<void(size_t)> onFile;
  bool ended = false;
  bool stopped = false;
};

TEST(BackgroundScanTest, FilesComeInThePathsOrderOnEveryThreadCountAndAStopEndsTheRun) {
  test::TempDir dir;
  test::AnalysisHarness harness;
  // The AVI reader is swapped for one that returns an empty success, so every written file
  // analyses the same way.
  harness.SetReader(kContainerAvi, [](ReaderContext&, MovieInfo&) { return ReadResult{}; });
  std::vector<sys::WidePath> paths;
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) {
    const auto file = dir.Write("f" + std::to_string(100 - i) + ".avi", test::Bytes().text("RIFF").u32(4).text("AVI ").zeros(64));
    paths.push_back(test::Wide(file.string()));
    expected.push_back(file.string());
  }
  paths.insert(paths.begin() + 3, test::Wide((dir.path() / "missing.avi").string()));  // let go
  paths.push_back({});

  for (unsigned jobs : {1u, 4u}) {
    CollectingSink sink;
    BackgroundScan scan(harness.services, sink);
    ScanRequest request;
    request.paths = paths;
    request.jobs = jobs;
    ASSERT_TRUE(scan.Start(request));
    sink.WaitForEnd();
    // Wait follows the end signal, so the scan is finished before the sink and the scan leave
    // scope at the end of each pass.
    scan.Wait();
    EXPECT_EQ(sink.files, expected) << jobs << " threads";
    EXPECT_FALSE(sink.stopped);
  }

  // Stopped from the sink after the third file: nothing further, and the end says so.
  CollectingSink sink;
  BackgroundScan scan(harness.services, sink);
  sink.onFile = [&](size_t count) {
    if (count == 3) scan.Stop();
  };
  ScanRequest request;
  request.paths = paths;
  request.jobs = 2;
  ASSERT_TRUE(scan.Start(request));
  sink.WaitForEnd();
  scan.Wait();
  // Three files and no more: with two jobs, the Stop issued on the third keeps any later file from
  // reaching the sink.
  EXPECT_EQ(sink.files.size(), 3u);
  EXPECT_TRUE(sink.stopped);
  EXPECT_FALSE(scan.Running());
}

}  // namespace
}  // namespace mv
