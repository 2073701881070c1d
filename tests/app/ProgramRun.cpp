/*
 * Runs the built program in a forked child whose standard output and error go to files, with a
 * bare environment, an optional address-space limit and, for root, optionally dropped
 * file-permission capabilities. The parent polls for the end and kills the child's process group
 * at the time limit. It then gathers the exit status, the time, the read counts, the peak memory
 * and both outputs. The child exits with 120, 121 or 122 when redirection, exec or the memory
 * limit fails. CrlfLines splits exported text on CR LF.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/TestSupport.h"

namespace mv::test {
namespace {

// rchar and syscr of a process that has ended but is not yet reaped.
void ReadIoCounts(pid_t pid, ProgramRun& run) {
  // /proc/<pid>/io exists only until the process is reaped, so RunInFolder calls this before
  // wait4. Its lines read as key and value pairs, and a file that cannot be opened or lacks a key
  // leaves that count at 0.
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") run.bytesRead = value;
    if (key == "syscr:") run.readCalls = value;
  }
}

}  // namespace

void ExecProgram(const std::filesystem::path& config, const std::vector<std::string>& args,
                 std::vector<std::string> env, const std::string& program) {
  for (const char* bare : {"LC_ALL=C", "PATH=/usr/bin:/bin"}) env.emplace_back(bare);
  // HOME and XDG_CONFIG_HOME both point at config, so the program's settings and caches land in
  // it.
  env.push_back("XDG_CONFIG_HOME=" + config.string());
  env.push_back("HOME=" + config.string());
  if (const char* ubsan = std::getenv("UBSAN_OPTIONS")) env.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
  // execve takes non-const pointers; the strings live until exec replaces the process.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ::execve(program.c_str(), argv.data(), envp.data());
  _exit(121);
}

ProgramRun RunInFolder(const std::filesystem::path& cwd, const std::filesystem::path& config,
                      const std::vector<std::string>& args, std::chrono::seconds limit, uint64_t addressSpaceBytes) {
  return RunInFolder(cwd, config, args, ProgramRunOptions{limit, addressSpaceBytes, {}, false});
}

ProgramRun RunInFolder(const std::filesystem::path& cwd, const std::filesystem::path& config,
                      const std::vector<std::string>& args, const ProgramRunOptions& options) {
  const auto limit = options.limit;
  const uint64_t addressSpaceBytes = options.addressSpaceBytes;
  const auto errorsPath = cwd / "stderr.txt", outputPath = cwd / "stdout.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // a group of its own: the limit stops the framework worker with it
    const int fd = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || out < 0 || ::dup2(fd, 2) < 0 || ::dup2(out, 1) < 0 || ::chdir(cwd.c_str()) != 0) _exit(120);
    const rlimit addressSpace{addressSpaceBytes, addressSpaceBytes};
    if (addressSpaceBytes != 0 && ::setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(122);
    // Out of the bounding set, the two capabilities are not given back by the exec.
    if (options.filePermissionsEnforced && ::geteuid() == 0 &&
        (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0 || ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) != 0))
      _exit(kCannotEnforcePermissions);
    ExecProgram(config, args, options.env);
  }
  ProgramRun run;
  if (pid < 0) return run;
  // Waits without reaping, so that the ended process' counts can still be read.
  for (;;) {
    siginfo_t info{};
    // With WNOHANG, a child that is still running gives si_pid 0; WNOWAIT leaves an ended child
    // unreaped, so ReadIoCounts can still read it.
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
    // A negative pid signals the whole process group set up in the child. The loop goes on until
    // the killed process ends, and the SIGKILL leaves exitStatus at -1.
    if (limit.count() > 0 && std::chrono::steady_clock::now() - start > limit) {
      run.timedOut = true;
      ::kill(-pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ReadIoCounts(pid, run);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.peakKiB = usage.ru_maxrss;
  std::ifstream in(errorsPath), output(outputPath);
  run.errors.assign(std::istreambuf_iterator<char>(in), {});
  run.output.assign(std::istreambuf_iterator<char>(output), {});
  std::filesystem::remove(errorsPath);
  std::filesystem::remove(outputPath);
  return run;
}

std::vector<std::string> CrlfLines(const std::filesystem::path& p) {
  const auto bytes = ReadFileBytes(p);
  std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  // For example, "a\r\nb\r\nc" gives {"a", "b"} and leaves "c", which the next check reports.
  for (size_t end; (end = text.find("\r\n")) != std::string::npos; text.erase(0, end + 2)) lines.push_back(text.substr(0, end));
  EXPECT_EQ(text, "") << "a line without CR LF at the end";
  return lines;
}

}  // namespace mv::test
