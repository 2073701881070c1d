// The command line for scripts as a user at a terminal sees it: standard error on a terminal (a
// pseudo-terminal here), with the progress line, the analysis' messages and the final count.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

struct TerminalRun {
  int exitStatus = -1;
  std::string terminal;  // what reached the terminal
  std::string output;    // standard output (a file)
};

// Runs the program in cwd with standard error (and input) on a pseudo-terminal and standard output
// in a file.
TerminalRun RunOnTerminal(const fs::path& cwd, const fs::path& config, const std::vector<std::string>& args) {
  TerminalRun run;
  const fs::path outputFile = cwd / "stdout.txt";
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || ::dup2(out, 1) < 0 || ::chdir(cwd.c_str()) != 0) _exit(120);
    test::ExecProgram(config, args, {"GST_REGISTRY=" MORVELIN_GST_TEST_REGISTRY});
  }
  char buffer[4096];
  for (;;) {
    pollfd waiting{terminal, POLLIN, 0};
    if (::poll(&waiting, 1, 60000) <= 0) break;
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed its side
    run.terminal.append(buffer, static_cast<size_t>(n));
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = test::ReadFileText(outputFile);
  return run;
}

// The lines as the terminal shows them: a carriage return starts the line again and "ESC [ K"
// erases what stood after the cursor.
std::vector<std::string> ShownLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\033' && text.compare(i, 3, "\033[K") == 0) {
      line.resize(column);
      i += 2;
    } else {
      if (column < line.size()) line[column] = c;
      else line += c;
      ++column;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(ScriptOnTerminal, ProgressHasATotalMessagesStandAloneAndTheFinalCountStays) {
  test::TempDir dir;
  const fs::path media = dir.path() / "media";
  fs::create_directories(media);
  for (const char* name : {"tags.avi", "mpeg4-mp3.avi"}) fs::copy_file(test::FixturePath(std::string("avi/") + name), media / name);
  dir.Write("media/damaged.mpg", std::string(300, '\x5a'));  // no container the program knows
  const TerminalRun run = RunOnTerminal(dir.path(), dir.path() / "config", {"--json", "media"});
  EXPECT_EQ(run.exitStatus, 1) << run.terminal;
  EXPECT_NE(run.output.find("tags.avi"), std::string::npos) << run.output;

  // The progress counts against the files the walk found.
  EXPECT_NE(run.terminal.find("of 3 analysed"), std::string::npos) << run.terminal;
  const std::vector<std::string> lines = ShownLines(run.terminal);
  size_t damaged = 0;
  for (const std::string& line : lines) {
    // Every line the program leaves on the terminal is one of its own messages, under one prefix.
    EXPECT_TRUE(line.starts_with("morvelin: ")) << line;
    EXPECT_EQ(line.find("morvelin:", 1), std::string::npos) << "two lines glued together: " << line;
    if (line.find("damaged.mpg") != std::string::npos) ++damaged;
  }
  EXPECT_EQ(damaged, 1u) << "the failure is said once\n" << run.terminal;
  // The final count is the last line, ended, so the shell's prompt comes below it.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "morvelin: 2 analysed, 1 not analysed");
  EXPECT_TRUE(run.terminal.ends_with("\r\n")) << run.terminal;
}

}  // namespace
}  // namespace mv
