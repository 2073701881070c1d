#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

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

 private:
  std::string reason_;
};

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
  // Standard output may carry the program's results (--json, --csv): what a plugin prints goes to
  // standard error instead.
  dup2(STDERR_FILENO, STDOUT_FILENO);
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
