#pragma once
// A helper process of the program: a program started with an argument vector (never through a
// shell), holding one end of a socket pair at descriptor kWorkerSocket and no other descriptor of
// ours beyond standard input, output and error. It runs under an address-space limit and leaves no
// core file when it crashes: it is there to run code that may crash on the files it is given.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace mv::sys {

// Where the worker finds its end of the socket.
inline constexpr int kWorkerSocket = 3;

struct WorkerLaunch {
  std::string program;                 // the executable, by path
  std::vector<std::string> arguments;  // those after the program's name
  std::string name;                    // argv[0]: how it shows in process lists and its messages; empty: program
  uint64_t addressSpaceBytes = 0;      // RLIMIT_AS of the worker; 0 leaves the limit as it is
};

class WorkerProcess {
 public:
  WorkerProcess() = default;
  ~WorkerProcess() { Stop(); }
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // Starts the worker. False, with the reason, when no process could be made; a program that cannot
  // be executed shows as a worker that exits at once with code 127.
  bool Start(const WorkerLaunch& launch, std::string* reason);
  bool Running() const { return pid_ > 0; }
  // This side of the socket; -1 when not running.
  int Socket() const { return socket_; }

  // Ends the worker and collects it. A worker that is already ending (its socket closed) is given
  // `grace` to end by itself, so its own end is the one reported; then it is killed. Returns how it
  // ended, in words ("it ended on signal SIGSEGV", "it exited with code 1"); empty when not running.
  std::string Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(0));

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace mv::sys
