/*
 * Start runs Run on one worker thread. FilesToScan collects the files, expanding folders through
 * ScanFolder, and AnalyseInOrder opens and analyses them using request.jobs. Each result goes to
 * sink_ in the order of the files, and ScanEnded follows even after a stop. stop_ is checked while
 * collecting, before delivering each result and through the continue predicate.
 */
#include "list/BackgroundScan.h"

#include <filesystem>

#include "core/InOrderAnalysis.h"

namespace mv {

std::vector<sys::WidePath> FilesToScan(const ScanRequest& request, const std::atomic<bool>& stop) {
  std::vector<sys::WidePath> files;
  for (const sys::WidePath& path : request.paths) {
    // A stop ends the collection between paths as well as inside a folder walk.
    if (stop) break;
    if (path.empty()) continue;
    std::error_code ec;
    const auto status = std::filesystem::status(sys::ToNative(path), ec);
    // Missing paths and paths whose status cannot be read are skipped without a message.
    if (ec || !std::filesystem::exists(status)) continue;
    if (!std::filesystem::is_directory(status)) {
      files.push_back(path);
      continue;
    }
    // The walk reads names only; the files are analysed afterwards, in the walk's order.
    ScanFolder(path, request.recursive, request.extensions, [&](const sys::WidePath& file) {
      if (stop) return false;
      files.push_back(file);
      return true;
    });
  }
  return files;
}

BackgroundScan::~BackgroundScan() {
  // Stop before Wait, so a running thread ends before the members it uses are destroyed.
  Stop();
  Wait();
}

bool BackgroundScan::Start(ScanRequest request) {
  if (running_) return false;
  // running_ is cleared just before ScanEnded, so that thread may still be finishing, and the join
  // waits for it.
  Wait();  // the thread of the scan before, which has ended
  stop_ = false;
  running_ = true;
  // The request is moved into the lambda, so it outlives the caller's copy.
  thread_ = std::thread([this, request = std::move(request)] { Run(request); });
  return true;
}

void BackgroundScan::Wait() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundScan::Run(const ScanRequest& request) {
  const std::vector<sys::WidePath> files = FilesToScan(request, stop_);
  if (!stop_) {
    AnalyseInOrder(files, request.jobs,
                   {[&](const sys::WidePath& path) { return OpenMedia(path, services_.containers); },
                    [&](const sys::WidePath& path, OpenedMedia&& opened) {
                      // The analysis is given the request's own header and option settings.
                      return AnalyseFile(path, std::move(opened), request.saveHeader, request.options, services_);
                    },
                    [&](const sys::WidePath& path, FileAnalysis&& done) {
                      if (stop_) return false;  // asked while this file was in flight
                      sink_.FileDone(path, std::move(done));
                      return true;
                    },
                    [&] { return !stop_; }});
  }
  // stop_ is read once, so the sink is told the same value that decided the work above.
  const bool stopped = stop_;
  running_ = false;
  sink_.ScanEnded(stopped);
}

}  // namespace mv
