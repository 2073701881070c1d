#include "sys/linux/FrameworkWorker.h"

#include <unistd.h>

#include <csignal>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sys/linux/FrameChannel.h"
#include "sys/linux/FrameworkWorkerProtocol.h"

namespace mv::sys {
namespace {

// The program kills a worker that overruns a question; should the program itself be gone, the worker
// still must not run on for ever on a pipeline that never ends. SIGALRM ends it this much later than
// the program would have.
constexpr unsigned kSelfLimitSlackSeconds = 30;

// Whether a decoder is to be left out: answered by the question, else asked of the program, once per
// decoder and question. Called from the pipeline's streaming threads, so one at a time. Once the
// conversation has broken, no decoder is left out: the answer will not get through anyway.
class DecoderQuestions {
 public:
  DecoderQuestions(int socket, const std::vector<worker::DecoderAnswer>& known) : socket_(socket) {
    for (const worker::DecoderAnswer& answer : known) answers_.emplace(answer.factoryName, answer.skip);
  }

  bool operator()(std::string_view factoryName) {
    const std::lock_guard lock(mutex_);
    const std::string name(factoryName);
    if (const auto known = answers_.find(name); known != answers_.end()) return known->second;
    if (broken_) return false;
    std::string frame;
    std::optional<bool> skip;
    if (SendFrame(socket_, worker::EncodeSkipQuestion(name), kNoDeadline) == FrameStatus::Ok &&
        ReceiveFrame(socket_, kNoDeadline, &frame) == FrameStatus::Ok)
      skip = worker::DecodeSkipAnswer(frame);
    broken_ = !skip;
    return answers_[name] = skip.value_or(false);
  }

 private:
  const int socket_;
  std::mutex mutex_;
  std::map<std::string, bool, std::less<>> answers_;
  bool broken_ = false;
};

std::string Answer(MediaFramework& framework, const worker::Request& request, int socket) {
  const WidePath path = FromNative(request.nativePath);
  if (request.kind == worker::Message::Discover)
    return worker::EncodeDiscovered(framework.Discover(path, request.timeout));
  if (request.kind == worker::Message::Identify) return worker::EncodeIdentified(framework.Identify(path, request.timeout));
  DecoderQuestions questions(socket, request.decoderAnswers);
  if (request.kind == worker::Message::FindDecoders) {
    DecoderFilter skip;
    if (request.asksAboutDecoders) skip = std::ref(questions);
    return worker::EncodeDecodersFound(framework.FindDecoders(request.codings, skip));
  }
  RenderOptions options;
  options.timeout = request.timeout;
  if (request.asksAboutDecoders) options.skipDecoder = std::ref(questions);
  return worker::EncodeRendered(framework.Render(path, options));
}

}  // namespace

int ServeMediaFramework(MediaFramework& framework, int socket) {
  signal(SIGALRM, SIG_DFL);  // an ignored SIGALRM would be inherited from the program
  if (SendFrame(socket, worker::EncodeReady(), kNoDeadline) != FrameStatus::Ok) return 1;
  for (;;) {
    std::string frame;
    const FrameStatus status = ReceiveFrame(socket, kNoDeadline, &frame);
    if (status == FrameStatus::Closed) return 0;
    if (status != FrameStatus::Ok) return 1;
    const std::optional<worker::Request> request = worker::DecodeRequest(frame);
    if (!request) return 2;
    alarm(unsigned(std::chrono::ceil<std::chrono::seconds>(request->timeout).count()) + kSelfLimitSlackSeconds);
    const std::string answer = Answer(framework, *request, socket);
    alarm(0);
    if (SendFrame(socket, answer, kNoDeadline) != FrameStatus::Ok) return 1;
  }
}

}  // namespace mv::sys
