#pragma once
// The media framework asked in a worker process (FrameworkWorker.h), so that a plugin that crashes,
// hangs or exhausts memory on a file costs that file's answer and never the program. Workers start on
// the first question and stay for the next; one whose answer does not come in time, or comes
// damaged, or that dies, is killed and collected, the file gets a failure naming what happened, and a
// fresh worker takes the next question. Safe to call from several threads: each call has a worker to
// itself, up to `maxWorkers` of them, and waits for one beyond that. Questions about a file's type
// alone share one worker: they take a moment each, and a run that asks nothing else (fast analyse)
// keeps that one worker warm rather than starting more.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sys/MediaFramework.h"
#include "sys/linux/WorkerProcess.h"

namespace mv::sys {
namespace worker {
struct Request;
}

struct FrameworkWorkerSettings {
  WorkerLaunch launch;
  // Until the worker says it is ready: it loads the framework's plugins first, which is slow when their
  // registry has to be rebuilt.
  std::chrono::milliseconds startTimeout{60'000};
  // Allowed on top of a question's own timeout (the worker keeps that one itself) for passing the
  // question and answer and for tearing the pipeline down.
  std::chrono::milliseconds answerMargin{2'000};
  size_t maxWorkers = 1;
};

class FrameworkWorkerClient final : public MediaFramework {
 public:
  explicit FrameworkWorkerClient(FrameworkWorkerSettings settings);
  ~FrameworkWorkerClient() override;

  RenderResult Render(const WidePath& path, const RenderOptions& options) override;
  DiscoverResult Discover(const WidePath& path, std::chrono::milliseconds timeout) override;
  DiscoverResult Identify(const WidePath& path, std::chrono::milliseconds timeout) override;
  DecodersResult FindDecoders(const std::vector<CodingQuestion>& codings, const DecoderFilter& skipDecoder) override;

  // Starts a worker unless one is idle, and keeps it for the next question: the framework's plugins
  // and their registry are then loaded, within startTimeout. False, with the reason, when it did not
  // start.
  bool StartWorker(std::string* reason);

 private:
  class Lease;
  class KnownDecoders;
  // A worker, waiting while `most` (at least one) are leased.
  std::unique_ptr<WorkerProcess> Acquire(size_t most);
  // Starts a worker, unless one timed out starting before.
  std::function<std::string(WorkerProcess&)> Starter();
  void Release(std::unique_ptr<WorkerProcess> worker);
  // Puts the caller's decoder answers into the request; gives the answer to a worker's question.
  std::function<bool(const std::string&)> AnswerAbout(const DecoderFilter& skipDecoder, worker::Request& request);

  const FrameworkWorkerSettings settings_;
  const std::unique_ptr<KnownDecoders> knownDecoders_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<WorkerProcess>> idle_;
  size_t workers_ = 0;  // idle and leased
  // Set when a worker did not start within startTimeout (a plugin scan that hangs): no later worker
  // is started, as each would wait as long, and every question gets this reason at once.
  std::string startTimedOut_;
};

}  // namespace mv::sys
