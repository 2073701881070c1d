#pragma once
// Analysing many files on several threads while the rows still arrive in the files' order: workers
// take the next file as soon as they are free, and the caller's thread hands each finished analysis
// on in turn. A file is never started far ahead of the one the caller waits for, so what is held in
// memory stays a few analyses per thread whatever the number of files.
#include <cstddef>
#include <functional>
#include <vector>

#include "core/Analysis.h"

namespace mv {

struct InOrderCallbacks {
  // Runs on a worker thread: the analysis of one file.
  std::function<FileAnalysis(const sys::WidePath&)> analyse;
  // Runs on the caller's thread, in the files' order; false stops the run.
  std::function<bool(const sys::WidePath&, FileAnalysis&&)> deliver;
  // Runs on the caller's thread before each file is handed on and, while the caller waits for it,
  // every few milliseconds; false stops the run.
  std::function<bool()> whileWaiting;
};

// The threads a run uses when asked for 0: one per core.
unsigned DefaultAnalysisJobs();

// Analyses files on `jobs` threads (one: on the caller's thread, one file after another). When the
// run stops, no further file is started; those in flight finish and are dropped.
void AnalyseInOrder(const std::vector<sys::WidePath>& files, unsigned jobs, const InOrderCallbacks& callbacks);

}  // namespace mv
