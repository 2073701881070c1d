#pragma once
// The window's side of a background scan: the scan's thread queues each finished file and the scan's
// end, and a queued call hands them to the window's thread in order, where the window turns them into
// rows. The window's thread never waits for the analysis.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "list/BackgroundScan.h"

namespace mv {

class TScanRunner final : public QObject, private ScanSink {
 public:
  struct Handlers {
    std::function<void(const sys::WidePath&, FileAnalysis&&)> fileDone;
    std::function<void(bool stopped)> ended;
  };
  // Both handlers run on the thread that built the runner (the window's).
  TScanRunner(const AnalysisServices& services, Handlers handlers, QObject* parent = nullptr);
  ~TScanRunner() override;

  // Starts a scan; false while one runs (its end not yet handed on).
  bool Start(ScanRequest request);
  // Stops the scan: what it finished but the window has not yet taken is dropped, no further file
  // comes, and the end is handed on as stopped.
  void Stop();
  bool Running() const { return running_; }

 private:
  void FileDone(const sys::WidePath& path, FileAnalysis&& done) override;
  void ScanEnded(bool stopped) override;
  // On the scan's thread: queues an arrival and, when the queue was empty, a call to take it.
  void Queue(sys::WidePath path, std::optional<FileAnalysis> done, bool stopped);
  // On the window's thread: hands on what has arrived.
  void HandOn();

  struct Arrival {
    sys::WidePath path;
    std::optional<FileAnalysis> done;  // none: the scan's end
    bool stopped = false;
  };
  Handlers handlers_;
  bool running_ = false;   // window's thread: from Start to the end handed on
  bool stopAsked_ = false;  // window's thread
  std::mutex mutex_;
  std::deque<Arrival> arrived_;
  BackgroundScan scan_;  // last: its thread ends before what it queues into goes
};

}  // namespace mv
