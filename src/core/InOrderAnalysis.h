#pragma once
// Analysing many files on several threads while the rows still arrive in the files' order: workers
// take the next file as soon as they are free, and the caller's thread hands each finished analysis
// on in turn. Once a file is slow to open, files are opened and their windows read ahead of the
// workers on threads of their own, so that on a share where each read waits milliseconds many reads
// wait at once, not one per worker.
// A file is never started far ahead of the one the caller waits for, so what is held in memory stays
// a few analyses per thread whatever the number of files.
#include <cstddef>
#include <functional>
#include <vector>

#include "core/Analysis.h"

namespace mv {

struct InOrderCallbacks {
  // Runs on a read-ahead thread (or a worker that reaches the file first): opens the file.
  std::function<OpenedMedia(const sys::WidePath&)> open;
  // Runs on a worker thread: the analysis of one opened file.
  std::function<FileAnalysis(const sys::WidePath&, OpenedMedia&&)> analyse;
  // Runs on the caller's thread, in the files' order; false stops the run.
  std::function<bool(const sys::WidePath&, FileAnalysis&&)> deliver;
  // Runs on the caller's thread before each file is handed on and, while the caller waits for it,
  // every few milliseconds; false stops the run.
  std::function<bool()> whileWaiting;
};

// The threads a run uses when asked for 0: one per core.
unsigned DefaultAnalysisJobs();

// Analyses files on `jobs` threads (one: on the caller's thread, one file after another, nothing read
// ahead). When the run stops, no further file is opened or started; those in flight finish and are
// dropped.
void AnalyseInOrder(const std::vector<sys::WidePath>& files, unsigned jobs, const InOrderCallbacks& callbacks);

}  // namespace mv
