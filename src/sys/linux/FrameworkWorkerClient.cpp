#include "sys/linux/FrameworkWorkerClient.h"

#include <poll.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "sys/linux/FrameChannel.h"
#include "sys/linux/FrameworkWorkerProtocol.h"

namespace mv::sys {
namespace {

using worker::Message;

// A pipeline asks about each candidate decoder of each stream it meets: a few dozen questions at most.
// Far more than that is a worker gone wrong.
constexpr int kMaxQuestions = 1024;
// A worker whose socket closed is ending: time for it to finish, so its own end is the one reported.
constexpr std::chrono::milliseconds kEndingGrace{1000};

enum class Trouble { TimedOut, Ended, Garbled };

Trouble TroubleOf(FrameStatus status) {
  switch (status) {
    case FrameStatus::TimedOut: return Trouble::TimedOut;
    case FrameStatus::Closed:
    case FrameStatus::Failed: return Trouble::Ended;
    case FrameStatus::TooLarge:
    case FrameStatus::Ok: break;
  }
  return Trouble::Garbled;
}

std::string SecondsText(std::chrono::milliseconds time) {
  const auto tenths = time.count() / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += char('0' + tenths % 10);
  }
  return text + " s";
}

// Stops the worker and says what went wrong with it.
std::string Abandon(WorkerProcess& worker, Trouble trouble, std::chrono::milliseconds bound) {
  switch (trouble) {
    case Trouble::TimedOut:
      worker.Stop();
      return "it did not answer within " + SecondsText(bound);
    case Trouble::Ended:
      return worker.Stop(kEndingGrace);
    case Trouble::Garbled:
      break;
  }
  worker.Stop();
  return "it sent an answer that cannot be read";
}

std::string FailedOnFile(const std::string& what) { return "The media framework failed on this file (" + what + ")"; }

// A worker that sent anything, or hung up, while it had no question (one that died or was killed
// since its last answer) is not fit for the next question.
bool Quiet(int socket) {
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 0;
}

// Starts the worker and waits for it to say it is ready. Empty when it is; else what went wrong, and
// *timedOut when it did not say so in time.
std::string LaunchWorker(WorkerProcess& worker, const FrameworkWorkerSettings& settings, bool* timedOut) {
  std::string reason;
  if (!worker.Start(settings.launch, &reason)) return reason;
  std::string frame;
  const FrameStatus status =
      ReceiveFrame(worker.Socket(), std::chrono::steady_clock::now() + settings.startTimeout, &frame);
  if (status == FrameStatus::Ok && frame == worker::EncodeReady()) return {};
  *timedOut = TroubleOf(status) == Trouble::TimedOut;
  return "The media framework's worker did not start (" + Abandon(worker, TroubleOf(status), settings.startTimeout) + ")";
}

// Starts a worker for a question: empty when it started; else why not.
using WorkerStarter = std::function<std::string(WorkerProcess&)>;

// Whether the decoder a worker asks about is to be left out; empty where it has no business asking.
using DecoderQuestionAnswer = std::function<bool(const std::string& factoryName)>;

// Puts one question to the worker (started first where needed) and returns its decoded answer,
// answering its questions about decoders on the way. On any trouble the worker is stopped and the
// result's error says what happened.
template <class Result>
Result Ask(WorkerProcess& worker, const FrameworkWorkerSettings& settings, const WorkerStarter& start,
           const worker::Request& request, const DecoderQuestionAnswer& skipDecoder,
           std::optional<Result> (*decode)(std::string_view)) {
  Result failed;
  const std::optional<std::string> question = worker::EncodeRequest(request);
  if (!question) {
    failed.error = "The path is too long to hand to the media framework";
    return failed;
  }
  if (worker.Running() && !Quiet(worker.Socket())) worker.Stop();
  if (!worker.Running()) {
    failed.error = start(worker);
    if (!failed.error.empty()) return failed;
  }

  const Message answerKind = request.kind == Message::Render         ? Message::Rendered
                             : request.kind == Message::Discover     ? Message::Discovered
                             : request.kind == Message::FindDecoders ? Message::DecodersFound
                                                                     : Message::Identified;
  const std::chrono::milliseconds bound = request.timeout + settings.answerMargin;
  const Deadline deadline = std::chrono::steady_clock::now() + bound;
  const int socket = worker.Socket();
  FrameStatus status = SendFrame(socket, *question, deadline);
  std::string frame;
  for (int questions = 0; status == FrameStatus::Ok;) {
    status = ReceiveFrame(socket, deadline, &frame);
    if (status != FrameStatus::Ok) break;
    if (worker::KindOf(frame) == answerKind) {
      if (std::optional<Result> answer = decode(frame)) return std::move(*answer);
      break;
    }
    const std::optional<std::string> decoder =
        skipDecoder && ++questions <= kMaxQuestions ? worker::DecodeSkipQuestion(frame) : std::nullopt;
    if (!decoder) break;
    status = SendFrame(socket, worker::EncodeSkipAnswer(skipDecoder(*decoder)), deadline);
  }
  const std::string trouble = Abandon(worker, TroubleOf(status), bound);
  failed.error = request.kind == Message::FindDecoders ? "The media framework failed (" + trouble + ")"
                                                       : FailedOnFile(trouble);
  return failed;
}

}  // namespace

// The decoders workers have asked about. Each playback question carries the caller's answer for every
// one of them, asked afresh (a decoder disabled since is left out at once), so that a warm worker
// need not ask back: each question between the processes costs both a wake-up.
class FrameworkWorkerClient::KnownDecoders {
 public:
  std::vector<worker::DecoderAnswer> AnswersOf(const DecoderFilter& skipDecoder) {
    std::vector<std::string> names;
    {
      const std::lock_guard lock(mutex_);
      names = names_;
    }
    std::vector<worker::DecoderAnswer> answers;
    for (std::string& name : names) {
      const bool skip = skipDecoder(name);
      answers.push_back({std::move(name), skip});
    }
    return answers;
  }

  void Remember(const std::string& name) {
    const std::lock_guard lock(mutex_);
    if (names_.size() < worker::kMaxDecoderAnswers && std::find(names_.begin(), names_.end(), name) == names_.end())
      names_.push_back(name);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
};

class FrameworkWorkerClient::Lease {
 public:
  Lease(FrameworkWorkerClient& client, size_t most) : client_(client), worker_(client.Acquire(most)) {}
  ~Lease() { client_.Release(std::move(worker_)); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  WorkerProcess& Worker() { return *worker_; }

 private:
  FrameworkWorkerClient& client_;
  std::unique_ptr<WorkerProcess> worker_;
};

FrameworkWorkerClient::FrameworkWorkerClient(FrameworkWorkerSettings settings)
    : settings_(std::move(settings)), knownDecoders_(std::make_unique<KnownDecoders>()) {}

FrameworkWorkerClient::~FrameworkWorkerClient() = default;

std::unique_ptr<WorkerProcess> FrameworkWorkerClient::Acquire(size_t most) {
  std::unique_lock lock(mutex_);
  most = std::max<size_t>(most, 1);
  released_.wait(lock, [&] { return !idle_.empty() || workers_ < most; });
  if (idle_.empty()) {
    ++workers_;
    return std::make_unique<WorkerProcess>();
  }
  std::unique_ptr<WorkerProcess> worker = std::move(idle_.back());
  idle_.pop_back();
  return worker;
}

void FrameworkWorkerClient::Release(std::unique_ptr<WorkerProcess> worker) {
  {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(worker));
  }
  released_.notify_one();
}

// Hands the worker the caller's answers for the decoders known so far, and answers (and remembers)
// the others it asks about.
std::function<bool(const std::string&)> FrameworkWorkerClient::AnswerAbout(const DecoderFilter& skipDecoder, worker::Request& request) {
  request.asksAboutDecoders = bool(skipDecoder);
  if (!skipDecoder) return {};
  request.decoderAnswers = knownDecoders_->AnswersOf(skipDecoder);
  return [this, &skipDecoder](const std::string& name) {
    knownDecoders_->Remember(name);
    return skipDecoder(name);
  };
}

RenderResult FrameworkWorkerClient::Render(const WidePath& path, const RenderOptions& options) {
  Lease lease(*this, settings_.maxWorkers);
  worker::Request request{Message::Render, ToNative(path), options.timeout, false, {}, {}};
  const DecoderQuestionAnswer answer = AnswerAbout(options.skipDecoder, request);
  return Ask(lease.Worker(), settings_, Starter(), request, answer, &worker::DecodeRendered);
}

DecodersResult FrameworkWorkerClient::FindDecoders(const std::vector<CodingQuestion>& codings,
                                                   const DecoderFilter& skipDecoder) {
  // Looking through the registry takes moments; the first question also reads the package indices.
  constexpr std::chrono::milliseconds kDecodersTimeout{10'000};
  if (codings.size() > worker::kMaxCodings) return {false, "Too many streams to ask about", {}};
  Lease lease(*this, settings_.maxWorkers);
  worker::Request request{Message::FindDecoders, {}, kDecodersTimeout, false, {}, codings};
  const DecoderQuestionAnswer answer = AnswerAbout(skipDecoder, request);
  return Ask(lease.Worker(), settings_, Starter(), request, answer, &worker::DecodeDecodersFound);
}

DiscoverResult FrameworkWorkerClient::Discover(const WidePath& path, std::chrono::milliseconds timeout) {
  Lease lease(*this, settings_.maxWorkers);
  const worker::Request request{Message::Discover, ToNative(path), timeout, false, {}, {}};
  return Ask(lease.Worker(), settings_, Starter(), request, DecoderQuestionAnswer(), &worker::DecodeDiscovered);
}

std::function<std::string(WorkerProcess&)> FrameworkWorkerClient::Starter() {
  return [this](WorkerProcess& worker) {
    {
      const std::lock_guard lock(mutex_);
      if (!startTimedOut_.empty()) return startTimedOut_;
    }
    bool timedOut = false;
    std::string trouble = LaunchWorker(worker, settings_, &timedOut);
    if (timedOut) {
      const std::lock_guard lock(mutex_);
      startTimedOut_ = trouble;
    }
    return trouble;
  };
}

bool FrameworkWorkerClient::StartWorker(std::string* reason) {
  Lease lease(*this, settings_.maxWorkers);
  WorkerProcess& worker = lease.Worker();
  if (worker.Running() && !Quiet(worker.Socket())) worker.Stop();
  if (worker.Running()) return true;
  const std::string trouble = Starter()(worker);
  if (!trouble.empty() && reason) *reason = trouble;
  return trouble.empty();
}

DiscoverResult FrameworkWorkerClient::Identify(const WidePath& path, std::chrono::milliseconds timeout) {
  Lease lease(*this, 1);
  const worker::Request request{Message::Identify, ToNative(path), timeout, false, {}, {}};
  return Ask(lease.Worker(), settings_, Starter(), request, DecoderQuestionAnswer(), &worker::DecodeIdentified);
}

}  // namespace mv::sys
