#pragma once
// Running the built program as a user would, in a folder of its own with settings of its own, and
// what the run cost.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mv::test {

struct ProgramRun {
  int exitStatus = -1;   // -1 when it did not exit by itself
  bool timedOut = false;  // stopped at the time limit
  std::string errors;    // its standard error
  std::string output;    // its standard output
  double seconds = 0;
  uint64_t bytesRead = 0;  // by the program's own process (read system calls), from /proc/<pid>/io
  uint64_t readCalls = 0;
  long peakKiB = 0;  // its largest resident size
};

struct ProgramRunOptions {
  std::chrono::seconds limit{0};   // above zero: the program (and what it started) is stopped when it runs longer
  uint64_t addressSpaceBytes = 0;  // above zero: the program's RLIMIT_AS
  std::vector<std::string> env;    // variables besides the bare environment's
  // Root's passes over file modes are taken from the program (it meets them like any user). A run
  // that cannot have them taken ends with kCannotEnforcePermissions.
  bool filePermissionsEnforced = false;
};
inline constexpr int kCannotEnforcePermissions = 123;

// Runs the program in folder cwd with a bare environment: no display, settings under config.
ProgramRun RunInFolder(const std::filesystem::path& cwd, const std::filesystem::path& config,
                      const std::vector<std::string>& args, const ProgramRunOptions& options);
ProgramRun RunInFolder(const std::filesystem::path& cwd, const std::filesystem::path& config,
                      const std::vector<std::string>& args, std::chrono::seconds limit = std::chrono::seconds(0),
                      uint64_t addressSpaceBytes = 0);

// In a child just forked: becomes the program (the built one unless another is named) with a bare
// environment (no display; settings and caches under config) and the variables of env besides.
// Never returns.
[[noreturn]] void ExecProgram(const std::filesystem::path& config, const std::vector<std::string>& args,
                              std::vector<std::string> env = {}, const std::string& program = MORVELIN_BINARY);

// The lines of a file whose lines end in CR LF.
std::vector<std::string> CrlfLines(const std::filesystem::path& p);

}  // namespace mv::test
