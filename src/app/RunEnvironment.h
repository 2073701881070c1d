#pragma once
// What every run sets up before the start-up sequence: the settings store (the user's, unless the
// caller brings one, which then also keeps the codec registrations), the installation's entry in it,
// the store of codec registrations, the codec checks and the analysis' services: the container
// table, and GStreamer (in its worker process) for the playback test and the framework-only
// containers.
#include <memory>
#include <string>

#include "core/Analysis.h"
#include "readers/PlaybackProbe.h"
#include "sys/IdentifyMemory.h"
#include "sys/Registry.h"

namespace mv {

class RunEnvironment {
 public:
  // programFolder: the folder of the program's data, registered as the installation's folder.
  // registry: the store to use; nullptr for the user's settings file and cache file.
  explicit RunEnvironment(const std::string& programFolder, sys::Registry* registry = nullptr);
  ~RunEnvironment();  // the store is detached again
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;

  sys::Registry& Registry() { return *registry_; }
  const AnalysisServices& Analysis() const { return analysis_; }
  // Hands the readers' trace lines to sink (null: no trace).
  void TraceReaders(ReadTraceSink* sink) { analysis_.trace = sink; }
  // For a run whose output shows no stream (the batch export): the framework is not asked which
  // element decodes each stream.
  void LeaveStreamDecodersUnasked() { analysis_.checkStreamDecoders = nullptr; }

 private:
  std::unique_ptr<sys::Registry> userRegistry_;
  std::unique_ptr<sys::Registry> registrations_;  // the user's cache file, with the user's settings
  sys::Registry* registry_;
  std::unique_ptr<sys::IdentifyMemory> identified_;  // null: nothing is kept between runs
  PlaybackProbe probe_;
  AnalysisServices analysis_;
};

}  // namespace mv
