// A media framework worker that misbehaves on request, for the client's tests. It is started the way
// the program starts its real worker and serves with the real worker loop; what it does with a
// question depends on the file's name:
//   segv        dies on SIGSEGV               exit        exits with code 3
//   hang        never answers                 garbage     sends a frame of unknown kind
//   huge        announces a 4 GiB frame       wrong-kind  answers a playback test with a stream list
//   pid         answers with its process id   limit       answers with its address-space limit
//   alloc       allocates 3 GiB               ask:NAME    asks whether decoder NAME is left out
//   question    asks about a decoder even when the program has no filter
//   slow        (a type question) answers after 300 ms
//   any other   plays: one decoded video stream, and the path it was given as the error text
//               (pid and limit play too, with their figure there instead)
// A question about the type answers as a stream list does, with "Fake type" as the coding and its
// process id as the error text. With the arguments "never-ready FILE" it adds a line to FILE and
// never says it is ready.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "sys/linux/FrameChannel.h"
#include "sys/linux/FrameworkWorker.h"
#include "sys/linux/FrameworkWorkerProtocol.h"
#include "sys/linux/WorkerProcess.h"

namespace {

using namespace mv::sys;

[[noreturn]] void Hang() {
  for (;;) pause();
}

class MisbehavingFramework final : public MediaFramework {
 public:
  RenderResult Render(const WidePath& path, const RenderOptions& options) override {
    const std::string name = Name(path);
    RenderResult result;
    if (name.rfind("ask:", 0) == 0) {
      result.error = !options.skipDecoder ? "unasked" : options.skipDecoder(name.substr(4)) ? "skip" : "keep";
      return result;
    }
    Misbehave(name, &result.error);
    result.rendered = true;
    if (result.error.empty()) result.error = ToNative(path);
    result.streams.push_back({StreamKind::Video, true, "Fake video decoder", "fakedec", "FAKE"});
    return result;
  }

  DiscoverResult Discover(const WidePath& path, std::chrono::milliseconds) override {
    DiscoverResult result;
    Misbehave(Name(path), &result.error);
    result.ok = true;
    DiscoveredStream audio;
    audio.kind = StreamKind::Audio;
    audio.sampleRate = 44100;
    result.streams.push_back(audio);
    return result;
  }

  DiscoverResult Identify(const WidePath& path, std::chrono::milliseconds timeout) override {
    if (Name(path) == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    DiscoverResult result = Discover(path, timeout);
    result.streams.front().codingName = "Fake type";
    result.error = std::to_string(getpid());
    return result;
  }

 private:
  static std::string Name(const WidePath& path) {
    const std::string native = ToNative(path);
    return native.substr(native.rfind('/') + 1);
  }

  // Does what the name asks for; answers that only carry a figure go into *error.
  static void Misbehave(const std::string& name, std::string* error) {
    if (name == "segv") {
      signal(SIGSEGV, SIG_DFL);  // past any handler a sanitizer installed
      raise(SIGSEGV);
    }
    if (name == "exit") _exit(3);
    if (name == "hang") Hang();
    if (name == "garbage") SendAndHang("\x7fnot a message");
    if (name == "huge") {
      const char length[4] = {'\xff', '\xff', '\xff', '\xff'};
      [[maybe_unused]] const ssize_t sent = write(kWorkerSocket, length, sizeof length);
      Hang();
    }
    if (name == "wrong-kind") SendAndHang(std::string(1, '\x06'));
    if (name == "question") SendAndHang(worker::EncodeSkipQuestion("avdec_h264"));
    if (name == "pid") *error = std::to_string(getpid());
    if (name == "limit") {
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      *error = limit.rlim_cur == RLIM_INFINITY ? "none" : std::to_string(limit.rlim_cur);
    }
    if (name == "alloc") {
      auto* block = new char[size_t(3) << 30];
      std::memset(block, 1, size_t(3) << 30);
      *error = std::to_string(block[12345]);
      delete[] block;
    }
  }

  [[noreturn]] static void SendAndHang(const std::string& payload) {
    SendFrame(kWorkerSocket, payload, kNoDeadline);
    Hang();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // never-ready FILE: a line in FILE for each start, then no answer ever (a plugin scan that hangs).
  if (argc == 3 && std::strcmp(argv[1], "never-ready") == 0) {
    std::ofstream(argv[2], std::ios::app) << "started\n";
    Hang();
  }
  MisbehavingFramework framework;
  return ServeMediaFramework(framework, kWorkerSocket);
}
