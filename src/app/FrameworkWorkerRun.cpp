#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/ProgramMediaFramework.h"
#include "sys/linux/FrameworkWorker.h"
#include "sys/linux/WorkerProcess.h"
#include "sys/linux/gst/GstMediaFramework.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv {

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
  // The plugins load before the worker says it is ready, so the first file's time bound is its own.
  // A GStreamer that cannot start answers each question with the reason.
  std::string reason;
  sys::gst::StartGStreamer(&reason);
  sys::GstMediaFramework gstreamer;
  return sys::ServeMediaFramework(gstreamer, sys::kWorkerSocket);
}

}  // namespace mv
