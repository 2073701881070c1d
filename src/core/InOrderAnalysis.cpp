#include "core/InOrderAnalysis.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace mv {
namespace {

// How many files a worker may run ahead of the one the caller waits for, per thread: enough that no
// thread idles behind a slow file, few enough that a run of 20,000 files holds a handful of records.
constexpr size_t kAheadPerThread = 4;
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
    workable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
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
      workable_.notify_all();
      if (!callbacks_.deliver(files_[i], std::move(done))) return;
    }
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      workable_.wait(lock, [&] { return stop_ || next_ >= files_.size() || next_ < delivered_ + ahead_; });
      if (stop_ || next_ >= files_.size()) return;
      const size_t i = next_++;
      lock.unlock();
      FileAnalysis done = callbacks_.analyse(files_[i]);
      lock.lock();
      finished_.emplace(i, std::move(done));
      finishedOne_.notify_one();
    }
  }

  const std::vector<sys::WidePath>& files_;
  const InOrderCallbacks& callbacks_;
  const size_t ahead_;
  std::mutex mutex_;
  std::condition_variable workable_;
  std::condition_variable finishedOne_;
  std::map<size_t, FileAnalysis> finished_;
  size_t next_ = 0;
  size_t delivered_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;  // last: started once everything they use is in place
};

}  // namespace

unsigned DefaultAnalysisJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

void AnalyseInOrder(const std::vector<sys::WidePath>& files, unsigned jobs, const InOrderCallbacks& callbacks) {
  if (jobs <= 1 || files.size() <= 1) {
    for (const sys::WidePath& file : files)
      if (!callbacks.whileWaiting() || !callbacks.deliver(file, callbacks.analyse(file))) return;
    return;
  }
  OrderedRun(files, static_cast<unsigned>(std::min<size_t>(jobs, files.size())), callbacks).Deliver();
}

}  // namespace mv
