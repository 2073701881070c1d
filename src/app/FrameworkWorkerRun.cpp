#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/ProgramFrameworkModule.h"
#include "app/ProgramMediaFramework.h"
#include "sys/linux/FrameworkWorker.h"
#include "sys/linux/WorkerProcess.h"

namespace mv {
namespace {

// The worker's framework when the GStreamer module cannot be loaded: every question is answered with
// the reason, as GStreamer answers when it cannot start.
class UnavailableFramework final : public sys::MediaFramework {
 public:
  explicit UnavailableFramework(std::string reason) : reason_(std::move(reason)) {}
  sys::RenderResult Render(const sys::WidePath&, const sys::RenderOptions&) override { return {false, reason_, {}}; }
  sys::DiscoverResult Discover(const sys::WidePath&, std::chrono::milliseconds) override { return {false, reason_, {}}; }
  sys::DiscoverResult Identify(const sys::WidePath&, std::chrono::milliseconds) override { return {false, reason_, {}}; }
  sys::DecodersResult FindDecoders(const std::vector<sys::CodingQuestion>&, const sys::DecoderFilter&) override {
    return {false, reason_, {}};
  }

 private:
  std::string reason_;
};

// True in a build with a sanitizer, whose reports go to standard error.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Where what the plugins print goes. Standard output may carry the program's results (--json,
// --csv), so never there; and the plugins' own notes (libav's on every RealAudio file, GStreamer's
// warnings) are not the user's business either: the program says what went wrong with a file in its
// own words. They go to standard error only when someone asked for GStreamer's debug output
// (GST_DEBUG) or a sanitizer's reports may come.
void SilencePluginPrintouts() {
  const char* debug = std::getenv("GST_DEBUG");
  const bool keep = kSanitized || (debug && *debug);
  const int target = keep ? STDERR_FILENO : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (target < 0) return;
  dup2(target, STDOUT_FILENO);
  if (!keep) {
    dup2(target, STDERR_FILENO);
    ::close(target);
  }
}

}  // namespace

// Only a start by the program itself has the socket in place: a user's command line that happens to
// be the switch (a file of that name) stays a path to analyse.
bool IsFrameworkWorkerRun(int argc, char** argv) {
  struct stat socket {};
  return argc == 2 && argv[1] == kFrameworkWorkerSwitch && fstat(sys::kWorkerSocket, &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

int RunFrameworkWorker() {
  // glibc gives each thread that meets contention a malloc arena of its own, reserving 64 MiB of
  // address space apiece, up to eight per core: on a large machine that alone would fill the worker's
  // address-space limit. Two arenas serve one file's pipeline.
  mallopt(M_ARENA_MAX, 2);
  SilencePluginPrintouts();
  std::string reason;
  sys::FrameworkModule* gstreamer = ProgramFrameworkModule(&reason);
  if (!gstreamer) {
    UnavailableFramework unavailable(reason);
    return sys::ServeMediaFramework(unavailable, sys::kWorkerSocket);
  }
  // The plugins load before the worker says it is ready, so the first file's time bound is its own.
  // A GStreamer that cannot start answers each question with the reason.
  gstreamer->Start(&reason);
  return sys::ServeMediaFramework(gstreamer->InProcess(), sys::kWorkerSocket);
}

}  // namespace mv
