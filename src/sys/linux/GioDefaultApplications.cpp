/*
 * Runs GLib's `gio mime TYPE` for each file type and reads the desktop id it names as the type's
 * default. Children start eight at a time, with standard input and error on /dev/null and standard
 * output piped back. Each Asking from Ask must go through Answer exactly once, which reads the
 * pipe, closes it, reaps the child and parses the output. The children get the program's
 * environment with LC_ALL, LANGUAGE and LC_MESSAGES removed and LC_ALL=C.UTF-8 added, so
 * ParseAnswer can match the untranslated wording.
 */
#include "sys/linux/GioDefaultApplications.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

extern char** environ;

namespace mv::sys {
namespace {

// Each poll restarts this wait, so it bounds the silence between two reads, not the tool's whole
// run.
constexpr int kWaitMilliseconds = 10000;
// 1 MiB; checked after appending, so output can pass it by up to one buffer before ReadAll gives
// up.
constexpr size_t kMostOutput = 1 << 20;

// The tool's output in the untranslated wording.
std::vector<std::string> UntranslatedEnvironment() {
  std::vector<std::string> variables;
  // Each entry is copied into its own string, and the envp pointers built in
  // GioDefaultApplications point into these strings.
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view text(*variable);
    if (text.starts_with("LC_ALL=") || text.starts_with("LANGUAGE=") || text.starts_with("LC_MESSAGES=")) continue;
    variables.emplace_back(text);
  }
  variables.emplace_back("LC_ALL=C.UTF-8");
  return variables;
}

// Reads the child's output until it closes it; false when it takes too long or says too much.
bool ReadAll(int fd, std::string* output) {
  char buffer[4096];
  for (;;) {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, kWaitMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    // A ready of 0 is the ten-second timeout; any other poll failure also ends the read.
    if (ready <= 0) return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of file comes only once every holder of the write end has closed it; the parent already
    // closed its copy in Ask.
    if (n == 0) return true;
    output->append(buffer, static_cast<size_t>(n));
    if (output->size() > kMostOutput) return false;
  }
}

// "Default application for “video/mpeg”: vlc.desktop" or "No default applications for “video/mpeg”".
std::optional<std::string> ParseAnswer(std::string_view output) {
  while (!output.empty()) {
    const size_t end = std::min(output.find('\n'), output.size());
    const std::string_view line = output.substr(0, end);
    // On a last line without '\n', end + 1 would pass the end; min keeps remove_prefix in range.
    output.remove_prefix(std::min(end + 1, output.size()));
    if (line.starts_with("No default applications for ")) return std::string();
    if (line.starts_with("Default application for ")) {
      // rfind takes the last ": ", so for "Default application for “video/mpeg”: vlc.desktop" the
      // answer is "vlc.desktop"; nothing after the colon gives nullopt.
      const size_t colon = line.rfind(": ");
      if (colon == std::string_view::npos || colon + 2 == line.size()) return std::nullopt;
      return std::string(line.substr(colon + 2));
    }
  }
  return std::nullopt;
}

// One started `gio mime`: its pid and the reading end of its output.
struct Asking {
  pid_t child = -1;
  int output = -1;
};

Asking Ask(const std::string& fileType, char* const* envp) {
  // A type starting with '-' would reach gio as an option; the default Asking (child -1) turns
  // into nullopt in Answer.
  if (fileType.empty() || fileType.front() == '-') return {};
  int pipe[2];
  // Close-on-exec keeps each pipe end out of the other children of the batch; the dup2 onto fd 1
  // gives the child a copy without that flag.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // argv wants non-const char*, so the strings are copied into writable locals.
  std::string program = "gio", command = "mime", type = fileType;
  char* argv[] = {program.data(), command.data(), type.data(), nullptr};
  pid_t child = 0;
  const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (started != 0) {
    ::close(pipe[0]);
    return {};
  }
  return {child, pipe[0]};
}

std::optional<std::string> Answer(const Asking& asking) {
  if (asking.child < 0) return std::nullopt;
  std::string output;
  const bool read = ReadAll(asking.output, &output);
  ::close(asking.output);
  // Killed only when it ran too long or said too much, so the waitpid below cannot hang on it.
  if (!read) ::kill(asking.child, SIGKILL);
  int status = 0;
  while (::waitpid(asking.child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that did not exit normally with status 0 gives nullopt even when it printed something.
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ParseAnswer(output);
}

}  // namespace

std::vector<std::optional<std::string>> GioDefaultApplications(const std::vector<std::string>& fileTypes) {
  std::vector<std::string> variables = UntranslatedEnvironment();
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  // A few at a time: each answer is small enough to wait in its pipe, and the tool's start is most of
  // its time.
  constexpr size_t kAtOnce = 8;
  std::vector<std::optional<std::string>> answers;
  // Answers come back in the order of fileTypes, one for each type, including the ones Ask
  // refused.
  for (size_t first = 0; first < fileTypes.size(); first += kAtOnce) {
    std::vector<Asking> batch;
    for (size_t i = first; i < std::min(first + kAtOnce, fileTypes.size()); ++i)
      batch.push_back(Ask(fileTypes[i], envp.data()));
    // All of a batch are started before the first is read; a child answered later waits with its
    // output in its pipe.
    for (const Asking& asking : batch) answers.push_back(Answer(asking));
  }
  return answers;
}

}  // namespace mv::sys
