#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/ProgramMediaFramework.h"
#include "sys/linux/FrameworkWorker.h"
#include "sys/linux/WorkerProcess.h"
#include "sys/linux/gst/GstMediaFramework.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv {

bool IsFrameworkWorkerRun(int argc, char** argv) { return argc == 2 && argv[1] == kFrameworkWorkerSwitch; }

int RunFrameworkWorker() {
  struct stat socket {};
  if (fstat(sys::kWorkerSocket, &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
    std::fprintf(stderr, "%s is how the program starts its own workers, not a switch to give it\n",
                 std::string(kFrameworkWorkerSwitch).c_str());
    return 2;
  }
  // glibc gives each thread that meets contention a malloc arena of its own, reserving 64 MiB of
  // address space apiece, up to eight per core: on a large machine that alone would fill the worker's
  // address-space limit. Two arenas serve one file's pipeline.
  mallopt(M_ARENA_MAX, 2);
  // The plugins load before the worker says it is ready, so the first file's time bound is its own.
  // A GStreamer that cannot start answers each question with the reason.
  std::string reason;
  sys::gst::StartGStreamer(&reason);
  sys::GstMediaFramework gstreamer;
  return sys::ServeMediaFramework(gstreamer, sys::kWorkerSocket);
}

}  // namespace mv
