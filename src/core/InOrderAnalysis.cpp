#include "core/InOrderAnalysis.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace mv {
namespace {

// How many files a worker may run ahead of the one the caller waits for, per thread: enough that no
// thread idles behind a slow file or while the caller hands a batch on (below), few enough that a run
// of 20,000 files holds a few dozen records.
constexpr size_t kAheadPerThread = 16;
// The caller is woken when this many finished files wait in a row for it, not for each: woken for
// each, it takes a processor from the workers a few thousand times a second when files take a tenth
// of a millisecond each (on two cores, the two workers then ran 1.1x as fast as one). It is woken at
// once when the workers cannot go on without it, and looks every kWaitSlice anyway, so a row is never
// later than that.
constexpr size_t kDeliverBatch = 8;
// Files opened ahead of the workers once reads are slow, each on a thread of its own, so that on a
// share that many reads wait together. Each holds its windows (a few hundred KiB) until a worker
// takes it.
constexpr size_t kReadAhead = 16;
// Openings slower than this that waited (see WaitsOfThisThread) show files that lie where each read
// waits (a network share, a disk that seeks): after a few of them files are opened ahead. From a
// local disk or the page cache a file opens in a fraction of a millisecond without waiting, and
// opening it on another thread than the one that reads its windows only costs (1,000 files: 0.23 s
// against 0.15 s, and twice the memory). A busy processor makes openings slow too, but by taking
// the thread off the processor, not by making it wait (though the odd one waits on a lock another
// thread holds while it is off the processor): without these checks, a scan of 20,000 cached files
// beside three busy processes read ahead and peaked at 100 MiB instead of 56. So the slow openings
// that start the read-ahead come one after another.
constexpr std::chrono::milliseconds kSlowOpening{2};
constexpr int kSlowOpeningsBeforeReadAhead = 4;
// Voluntary context switches of the calling thread: the times it gave up the processor to wait (on a
// read that goes to a disk or a network, a sleep, a lock), not because another thread's turn came.
long WaitsOfThisThread() {
  rusage usage{};
  return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

// How often the caller's thread looks up while it waits (a window pumps its events then).
constexpr std::chrono::milliseconds kWaitSlice{20};

class OrderedRun {
 public:
  OrderedRun(const std::vector<sys::WidePath>& files, unsigned jobs, const InOrderCallbacks& callbacks)
      : files_(files), callbacks_(callbacks), ahead_(kAheadPerThread * jobs) {
    for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
  }

  ~OrderedRun() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    openable_.notify_all();
    workable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    for (std::thread& reader : readers_) reader.join();  // no worker left to start one
  }

  void Deliver() {
    for (size_t i = 0; i < files_.size(); ++i) {
      if (!callbacks_.whileWaiting()) return;
      std::unique_lock lock(mutex_);
      while (!finished_.contains(i)) {
        if (finishedOne_.wait_for(lock, kWaitSlice, [&] { return finished_.contains(i); })) break;
        lock.unlock();
        if (!callbacks_.whileWaiting()) return;
        lock.lock();
      }
      FileAnalysis done = std::move(finished_.at(i));
      finished_.erase(i);
      delivered_ = i + 1;
      lock.unlock();
      workable_.notify_one();
      if (!callbacks_.deliver(files_[i], std::move(done))) return;
    }
  }

 private:
  // Opens the files just ahead of those the workers have taken.
  void ReadAhead() {
    std::unique_lock lock(mutex_);
    for (;;) {
      openable_.wait(lock, [&] { return stop_ || nextOpen_ >= files_.size() || nextOpen_ < next_ + kReadAhead; });
      if (stop_ || nextOpen_ >= files_.size()) return;
      const size_t i = nextOpen_++;
      lock.unlock();
      OpenedMedia media = callbacks_.open(files_[i]);
      lock.lock();
      opened_.emplace(i, std::move(media));
      openedOne_.notify_all();
    }
  }

  void SlowOpening() {
    const std::lock_guard lock(mutex_);
    if (++slowOpeningsInARow_ < kSlowOpeningsBeforeReadAhead || !readers_.empty() || stop_) return;
    const size_t readers = std::min(kReadAhead, files_.size() - std::min(nextOpen_, files_.size()));
    for (size_t i = 0; i < readers; ++i) readers_.emplace_back([this] { ReadAhead(); });
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      workable_.wait(lock, [&] { return stop_ || next_ >= files_.size() || next_ < delivered_ + ahead_; });
      if (stop_ || next_ >= files_.size()) return;
      const size_t i = next_++;
      openable_.notify_one();  // the read-ahead may move on by one
      OpenedMedia media;
      if (i >= nextOpen_) {
        // Not read ahead (not yet, or not needed): the worker opens this one itself.
        nextOpen_ = i + 1;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        const long waitsBefore = WaitsOfThisThread();
        media = callbacks_.open(files_[i]);
        if (std::chrono::steady_clock::now() - start > kSlowOpening && WaitsOfThisThread() > waitsBefore) SlowOpening();
        else slowOpeningsInARow_ = 0;
      } else {
        openedOne_.wait(lock, [&] { return opened_.contains(i); });
        media = std::move(opened_.at(i));
        opened_.erase(i);
        lock.unlock();
      }
      FileAnalysis done = callbacks_.analyse(files_[i], std::move(media));
      lock.lock();
      finished_.emplace(i, std::move(done));
      if (CallerShouldWake()) finishedOne_.notify_one();
    }
  }

  // Whether the caller, who waits for file delivered_, should be woken now: a batch waits for it in a
  // row, or the workers cannot go on without it (no file left to take, or no room ahead of it). The
  // caller holds the lock.
  bool CallerShouldWake() const {
    if (next_ >= files_.size() || next_ >= delivered_ + ahead_) return true;
    size_t ready = 0;
    for (auto it = finished_.find(delivered_); it != finished_.end() && it->first == delivered_ + ready; ++it)
      if (++ready >= kDeliverBatch) return true;
    return false;
  }

  const std::vector<sys::WidePath>& files_;
  const InOrderCallbacks& callbacks_;
  const size_t ahead_;
  std::mutex mutex_;
  std::condition_variable openable_;   // readers wait for room ahead of the workers
  std::condition_variable openedOne_;  // workers wait for the file they took to be opened
  std::condition_variable workable_;   // workers wait for room ahead of the caller
  std::condition_variable finishedOne_;
  std::map<size_t, OpenedMedia> opened_;
  std::map<size_t, FileAnalysis> finished_;
  size_t nextOpen_ = 0;  // the next file to open
  size_t next_ = 0;      // the next file to analyse
  size_t delivered_ = 0;
  std::atomic<int> slowOpeningsInARow_ = 0;  // among the openings the workers made themselves
  bool stop_ = false;
  std::vector<std::thread> readers_;  // started by the first worker that meets a slow opening
  std::vector<std::thread> workers_;  // last: started once everything they use is in place
};

}  // namespace

unsigned DefaultAnalysisJobs() {
  // The cores this process may run on (a CPU set or taskset may allow fewer than the machine has),
  // asked of the scheduler rather than read from /sys: a read there is one more at start-up.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

void AnalyseInOrder(const std::vector<sys::WidePath>& files, unsigned jobs, const InOrderCallbacks& callbacks) {
  if (jobs <= 1 || files.size() <= 1) {
    for (const sys::WidePath& file : files)
      if (!callbacks.whileWaiting() || !callbacks.deliver(file, callbacks.analyse(file, callbacks.open(file)))) return;
    return;
  }
  OrderedRun(files, static_cast<unsigned>(std::min<size_t>(jobs, files.size())), callbacks).Deliver();
}

}  // namespace mv
