#pragma once
// A scan on a thread of its own: the paths a user gave (files, and folders walked in order) are
// analysed off the caller's thread, and each finished file is handed to a sink in the paths' order.
// The sink decides what becomes of it (a window turns it into a row and its messages into a list);
// nothing here shows anything or touches the file list.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Analysis.h"

namespace mv {

// What a scan analyses and how; read from the settings by the caller, on its own thread, before the
// scan starts: the scan's threads read no setting.
struct ScanRequest {
  std::vector<sys::WidePath> paths;  // files and folders; an empty path or one that does not exist is let go
  bool recursive = false;            // folders with their subfolders
  bool saveHeader = false;
  AnalysisOptions options;
  std::string extensions;  // the folder walk's patterns ("*.avi;*.mkv")
  unsigned jobs = 1;       // the threads that analyse the files (see AnalyseInOrder)
};

// Hears a scan. Both calls come on the scan's thread.
class ScanSink {
 public:
  virtual ~ScanSink() = default;
  // A finished file, in the order of the paths and of each folder's walk.
  virtual void FileDone(const sys::WidePath& path, FileAnalysis&& done) = 0;
  // The last call of a scan: every file handed on, or the scan stopped.
  virtual void ScanEnded(bool stopped) = 0;
};

// The files a request names, folders walked, in order; stops early (and returns what it has) once
// stop is set.
std::vector<sys::WidePath> FilesToScan(const ScanRequest& request, const std::atomic<bool>& stop);

class BackgroundScan {
 public:
  // services and sink outlive the scan.
  BackgroundScan(const AnalysisServices& services, ScanSink& sink) : services_(services), sink_(sink) {}
  ~BackgroundScan();  // stops a running scan and waits for its thread
  BackgroundScan(const BackgroundScan&) = delete;
  BackgroundScan& operator=(const BackgroundScan&) = delete;

  // Starts a scan; false (and nothing started) while one runs.
  bool Start(ScanRequest request);
  // Asks the running scan to stop: no further file is opened or handed on; files in flight finish
  // and are dropped. ScanEnded still comes. Any thread may ask.
  void Stop() { stop_ = true; }
  // Waits for the scan's thread (after its ScanEnded).
  void Wait();
  bool Running() const { return running_; }

 private:
  void Run(const ScanRequest& request);

  const AnalysisServices& services_;
  ScanSink& sink_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
};

}  // namespace mv
