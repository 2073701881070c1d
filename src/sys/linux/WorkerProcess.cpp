#include "sys/linux/WorkerProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace mv::sys {
namespace {

std::string SystemError(const char* call) { return std::string(call) + ": " + std::strerror(errno); }

// In the child between fork and exec, where only async-signal-safe calls may be made: everything it
// needs was prepared by the parent.
[[noreturn]] void BecomeWorker(const char* program, int socket, const rlimit* addressSpace, char* const* argv) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);  // the caller's thread may block signals the worker needs
  const rlimit noCoreFile{0, 0};  // a crash on a hostile file must not drop a core into the user's folder
  setrlimit(RLIMIT_CORE, &noCoreFile);
  if (addressSpace) setrlimit(RLIMIT_AS, addressSpace);
  if (socket == kWorkerSocket)
    fcntl(socket, F_SETFD, 0);
  else
    dup2(socket, kWorkerSocket);  // the copy is not closed on exec
  close_range(kWorkerSocket + 1, ~0U, 0);
  execve(program, argv, environ);
  _exit(127);
}

std::string DescribeEnd(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = sigabbrev_np(signal);
    return "it ended on signal " + (name ? "SIG" + std::string(name) : std::to_string(signal));
  }
  if (WIFEXITED(status)) return "it exited with code " + std::to_string(WEXITSTATUS(status));
  return "it ended";
}

}  // namespace

bool WorkerProcess::Start(const WorkerLaunch& launch, std::string* reason) {
  Stop();
  const std::string& name = launch.name.empty() ? launch.program : launch.name;
  std::vector<char*> argv{const_cast<char*>(name.c_str())};
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The limit cannot go above the hard limit this process already runs under.
  rlimit addressSpace{};
  const bool limited = launch.addressSpaceBytes != 0 && getrlimit(RLIMIT_AS, &addressSpace) == 0;
  if (limited) addressSpace.rlim_cur = addressSpace.rlim_max = std::min<rlim_t>(launch.addressSpaceBytes, addressSpace.rlim_max);

  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    *reason = SystemError("socketpair");
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) BecomeWorker(launch.program.c_str(), pair[1], limited ? &addressSpace : nullptr, argv.data());
  close(pair[1]);
  if (pid < 0) {
    *reason = SystemError("fork");
    close(pair[0]);
    return false;
  }
  pid_ = pid;
  socket_ = pair[0];
  return true;
}

std::string WorkerProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return {};
  const auto until = std::chrono::steady_clock::now() + grace;
  int status = 0;
  pid_t reaped = 0;
  for (;;) {
    reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped < 0 && errno == EINTR) reaped = 0;
    if (reaped != 0 || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (reaped == 0) {
    kill(pid_, SIGKILL);
    do reaped = waitpid(pid_, &status, 0);
    while (reaped < 0 && errno == EINTR);
  }
  close(socket_);
  pid_ = -1;
  socket_ = -1;
  // Collected by someone else (a SIGCHLD set to be ignored): how it ended is not known.
  return reaped > 0 ? DescribeEnd(status) : "it ended";
}

}  // namespace mv::sys
