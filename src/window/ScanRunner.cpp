#include "window/ScanRunner.h"

namespace mv {

TScanRunner::TScanRunner(const AnalysisServices& services, Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), scan_(services, *this) {}

TScanRunner::~TScanRunner() {
  // The scan's thread may still queue calls to this object: end it while the object is whole.
  scan_.Stop();
  scan_.Wait();
}

bool TScanRunner::Start(ScanRequest request) {
  if (running_ || !scan_.Start(std::move(request))) return false;
  running_ = true;
  stopAsked_ = false;
  return true;
}

void TScanRunner::Stop() {
  if (!running_) return;
  stopAsked_ = true;
  scan_.Stop();
}

void TScanRunner::FileDone(const sys::WidePath& path, FileAnalysis&& done) { Queue(path, std::move(done), false); }

void TScanRunner::ScanEnded(bool stopped) { Queue({}, std::nullopt, stopped); }

void TScanRunner::Queue(sys::WidePath path, std::optional<FileAnalysis> done, bool stopped) {
  bool wasEmpty;
  {
    const std::lock_guard lock(mutex_);
    wasEmpty = arrived_.empty();
    arrived_.push_back({std::move(path), std::move(done), stopped});
  }
  if (wasEmpty) QMetaObject::invokeMethod(this, [this] { HandOn(); }, Qt::QueuedConnection);
}

void TScanRunner::HandOn() {
  std::deque<Arrival> arrived;
  {
    const std::lock_guard lock(mutex_);
    arrived.swap(arrived_);
  }
  for (Arrival& a : arrived) {
    if (!a.done) {
      running_ = false;
      scan_.Wait();  // the thread has said its last
      if (handlers_.ended) handlers_.ended(a.stopped || stopAsked_);
      return;  // nothing comes after the end
    }
    if (!stopAsked_ && handlers_.fileDone) handlers_.fileDone(a.path, std::move(*a.done));
  }
}

}  // namespace mv
