#include "app/ProgramMediaFramework.h"

#include <algorithm>

#include "core/InOrderAnalysis.h"
#include "sys/linux/FrameworkWorkerClient.h"

namespace mv {
namespace {

// The worker's address space. GStreamer with its plugins maps about 0.4 GiB (libraries 0.26 GiB, two
// malloc arenas, an 8 MiB stack per streaming or decoding thread); a demuxer that believes a size
// field of a hostile file asks for gigabytes, and under this limit gets a failed allocation (and the
// worker ends) instead of the machine's memory. AddressSanitizer and ThreadSanitizer reserve
// terabytes of shadow memory up front, which no limit admits.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint64_t kWorkerAddressSpace = 0;
#else
constexpr uint64_t kWorkerAddressSpace = uint64_t(2) << 30;
#endif

// Workers start only when that many questions are asked at once; a scan on one thread uses one.
// A playback test's pipeline keeps about two cores busy with its streaming threads, so a worker per
// two cores: a second worker on two cores pays GStreamer's start and its decoders' loading again
// for no gain (a scan with the playback test ran 0.8x as fast on two threads as on one).
constexpr unsigned kMostWorkers = 4;
constexpr unsigned kCoresPerWorker = 2;

std::string& WorkerProgram() {
  static std::string program = "/proc/self/exe";
  return program;
}

sys::FrameworkWorkerClient& WorkerClient() {
  static sys::FrameworkWorkerClient client([] {
    sys::FrameworkWorkerSettings settings;
    settings.launch = {WorkerProgram(), {std::string(kFrameworkWorkerSwitch)}, "morvelin", kWorkerAddressSpace};
    settings.maxWorkers = std::clamp(DefaultAnalysisJobs() / kCoresPerWorker, 1u, kMostWorkers);
    return settings;
  }());
  return client;
}

}  // namespace

void SetFrameworkWorkerProgram(std::string program) { WorkerProgram() = std::move(program); }

sys::MediaFramework& ProgramMediaFramework() { return WorkerClient(); }

bool StartFrameworkWorker(std::string* reason) { return WorkerClient().StartWorker(reason); }

}  // namespace mv
