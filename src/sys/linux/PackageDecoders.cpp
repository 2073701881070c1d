/*
 * Finds which installed package indices declare Gstreamer-Decoders capabilities, and for which
 * package. ReadSystemPackageDecoders asks apt-get for the index files' paths, then streams each
 * file through apt-helper cat-file, line by line, into a PackageDecoderReader. The reader keeps
 * the current stanza's Package and Gstreamer-Decoders fields and, at each blank line, turns them
 * into one entry whose caps are the field split at ';'. All the program runs share one deadline
 * and each has a byte limit. A package in several indices keeps only its first entry.
 * ParsePackageDecoders feeds text already in memory through the same reader.
 */
#include "sys/linux/PackageDecoders.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <set>

extern char** environ;

namespace mv::sys {
namespace {

constexpr std::string_view kPackageField = "Package:";
constexpr std::string_view kDecodersField = "Gstreamer-Decoders:";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Field names are matched without regard to case, as in any Debian control file.
bool StartsWithField(std::string_view line, std::string_view field) {
  if (line.size() < field.size()) return false;
  for (size_t i = 0; i < field.size(); ++i)
    if ((line[i] | 0x20) != (field[i] | 0x20)) return false;
  return true;
}

constexpr char kAptGet[] = "/usr/bin/apt-get";
constexpr char kAptHelper[] = "/usr/lib/apt/apt-helper";

using Deadline = std::chrono::steady_clock::time_point;

// Runs program with args (no shell), handing its standard output to `line` one line at a time, at most
// `limit` bytes and until the deadline (then it is stopped); its standard error goes nowhere. False
// when it could not run, was stopped or did not end well.
bool ReadProgramLines(const char* program, std::vector<std::string> args, size_t limit, Deadline deadline,
                      const std::function<void(std::string_view)>& line) {
  int pipe[2];
  // Close-on-exec keeps the read end out of the child; the dup2 onto fd 1 gives the child a copy
  // of the write end without that flag.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn takes program as a full path, with no PATH search.
  const int started = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (started != 0) {
    ::close(pipe[0]);
    return false;
  }
  std::string pending;
  size_t total = 0;
  bool whole = true;
  char buffer[64 * 1024];
  for (;;) {
    // ceil makes 0.4 ms left a 1 ms poll rather than 0; nothing left counts as the deadline
    // passing.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{pipe[0], POLLIN, 0};
    const int polled = left.count() > 0 ? ::poll(&ready, 1, int(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      whole = false;
      break;
    }
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += size_t(got);
    // total counts every byte read; past the limit the child is stopped, and lines already handed
    // on stay handed on.
    if (total > limit) {
      whole = false;
      break;
    }
    pending.append(buffer, size_t(got));
    size_t start = 0;
    // Each complete line goes out without its '\n'; pending keeps only the unfinished tail.
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
      line(std::string_view(pending).substr(start, end - start));
    pending.erase(0, start);
    // A line longer than any field kept is cut short rather than held whole.
    if (pending.size() > PackageDecoderReader::kMaxFieldBytes * 2) pending.clear();
  }
  // A last line without '\n' goes out only when the run was not stopped.
  if (whole && !pending.empty()) line(pending);
  ::close(pipe[0]);
  // A stopped child is killed before waitpid so the wait cannot hang on it.
  if (!whole) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void PackageDecoderReader::Line(std::string_view line) {
  // A blank or whitespace-only line ends the stanza.
  if (Trim(line).empty()) {
    EndStanza();
    return;
  }
  // An indented line continues the previous field; only the Decoders field keeps it, joined by one
  // space.
  if (line.front() == ' ' || line.front() == '\t') {
    if (inDecoders_) {
      // Once tooLong_ is set, EndStanza drops the whole stanza.
      if (decoders_.size() + line.size() > kMaxFieldBytes) tooLong_ = true;
      else decoders_.append(" ").append(Trim(line));
    }
    return;
  }
  // Any new field line ends the Decoders field's continuation.
  inDecoders_ = false;
  if (StartsWithField(line, kPackageField)) {
    package_ = Trim(line.substr(kPackageField.size()));
  } else if (StartsWithField(line, kDecodersField)) {
    inDecoders_ = true;
    const std::string_view value = Trim(line.substr(kDecodersField.size()));
    if (value.size() > kMaxFieldBytes) tooLong_ = true;
    else decoders_ = value;
  }
}

void PackageDecoderReader::EndStanza() {
  // A stanza without a package name or decoders, or past kMaxPackages entries, adds nothing.
  if (!package_.empty() && !decoders_.empty() && !tooLong_ && packages_.size() < kMaxPackages) {
    PackageDecoders entry{package_, {}};
    std::string_view rest = decoders_;
    while (!rest.empty()) {
      // "audio/mpeg, mpegversion=1; video/x-h264" gives the two caps "audio/mpeg, mpegversion=1"
      // and "video/x-h264".
      const size_t end = rest.find(';');
      const std::string_view caps = Trim(rest.substr(0, end));
      if (!caps.empty()) entry.caps.emplace_back(caps);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (!entry.caps.empty()) packages_.push_back(std::move(entry));
  }
  package_.clear();
  decoders_.clear();
  inDecoders_ = false;
  tooLong_ = false;
}

// Ends a last stanza that had no blank line after it, then hands over the list.
std::vector<PackageDecoders> PackageDecoderReader::Finish() {
  EndStanza();
  return std::move(packages_);
}

std::vector<PackageDecoders> ParsePackageDecoders(std::string_view text) {
  PackageDecoderReader reader;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    reader.Line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return reader.Finish();
}

std::vector<PackageDecoders> ReadSystemPackageDecoders() {
  // One deadline covers apt-get and every apt-helper run, so later indices get whatever time is
  // left.
  const Deadline deadline = std::chrono::steady_clock::now() + kIndexReadingTime;
  std::vector<std::string> files;
  // Lists the files of the Packages indices, one path per line, with at most 1 MiB of output; the
  // paths read before any failure are still used.
  ReadProgramLines(kAptGet, {"indextargets", "--format", "$(FILENAME)", "Created-By: Packages"}, 1 << 20, deadline,
                   [&](std::string_view line) {
                     const std::string_view file = Trim(line);
                     // Only absolute paths, and each once: nothing else is handed on to a program.
                     if (file.size() > 1 && file.front() == '/' && files.size() < 256) files.emplace_back(file);
                   });
  std::vector<PackageDecoders> packages;
  std::set<std::string> named;
  for (const std::string& file : files) {
    if (::access(file.c_str(), R_OK) != 0) continue;  // listed but not downloaded
    PackageDecoderReader reader;
    const auto feed = [&reader](std::string_view line) { reader.Line(line); };
    // An index that fails or is cut off gives no packages at all: its reader is not finished.
    if (!ReadProgramLines(kAptHelper, {"cat-file", file}, kMaxIndexBytes, deadline, feed)) continue;
    // A package in several indices (a release and its updates) is named once, where it came first.
    for (PackageDecoders& entry : reader.Finish())
      if (named.insert(entry.package).second) packages.push_back(std::move(entry));
  }
  return packages;
}

}  // namespace mv::sys
