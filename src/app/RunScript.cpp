// The run for scripts: every path analysed into a file list, written to standard output in the list's
// order at the end (--json, --csv) or row by row as each is done (--jsonl, which holds one row at a
// time); messages and progress go to standard error.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/MissingProgramData.h"
#include "app/ProgramData.h"
#include "app/RunEnvironment.h"
#include "app/StandardErrorTrace.h"
#include "app/RunModes.h"
#include "app/ScriptCommandLine.h"
#include "settings/Settings.h"
#include "sys/Directory.h"
#include "sys/ProgramPath.h"
#include "list/FileListExport.h"
#include "list/FileRowJson.h"
#include "list/ListAnalysis.h"
#include "app/Startup.h"

namespace mv {
namespace {

// Writes the rows in the chosen form and counts what could not be analysed.
class ScriptWriter final : public ListAnalysisObserver {
 public:
  ScriptWriter(FileList& list, ScriptOutput output) : list_(list), output_(output), progress_(isatty(STDERR_FILENO)) {}

  // Writes the rows --json and --csv keep, in the list's order (the order the export has); false when
  // standard output could not take it all.
  bool Finish() {
    if (output_ == ScriptOutput::Csv) {
      Write(ExportHeaderLine(false));
      for (int i = 0; i < list_.RowCount(); ++i) Write(ExportRowLine(list_.Row(i), false));
    } else if (output_ == ScriptOutput::Json) {
      Write("[");
      for (int i = 0; i < list_.RowCount(); ++i) Write((i ? ",\n" : "\n") + FileRowJson(list_.Row(i)));
      Write(list_.RowCount() ? "\n]\n" : "]\n");
    }
    if (progress_ && rows_ + failures_ > 0) std::fputc('\n', stderr);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
  }

  void AfterRowAdded() override {
    ++rows_;
    if (output_ == ScriptOutput::JsonLines) {
      WriteLine(FileRowJson(list_.Row(list_.CurrentRow())));
      list_.ClearList();  // a stream of millions of files is never held
    }
    ShowProgress();
  }

  void FileNotAnalysed(const sys::WidePath& path, const std::string& reason) override {
    Failed(sys::ToNative(path), reason.empty() ? "its container was not recognised" : reason);
  }

  // Names the path and the reason on standard error; a JSON-lines reader gets a line for it too.
  void Failed(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "Morvelin: not analysed: %s: %s\n", path.c_str(), reason.c_str());
    if (output_ == ScriptOutput::JsonLines) WriteLine(FailureJson(path, reason));
    ++failures_;
    ShowProgress();
  }

  size_t Failures() const { return failures_; }

 private:
  void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
  void WriteLine(const std::string& text) {
    Write(text + '\n');
    std::fflush(stdout);  // a streaming reader gets each line as soon as it is analysed
  }
  void ShowProgress() {
    if (progress_) std::fprintf(stderr, "\rMorvelin: %zu analysed, %zu not", rows_, failures_);
  }

  FileList& list_;
  ScriptOutput output_;
  bool progress_;
  size_t rows_ = 0;
  size_t failures_ = 0;
};

// The paths given, in their order: a file waits with the files given after it, so that they are
// analysed together on the analysis' threads; a folder is scanned where it stands (its files filtered
// by the extension list as the folder scan does); anything else is named as not analysed.
class GivenPaths {
 public:
  GivenPaths(ListAnalysis& analysis, ScriptWriter& writer, bool recursive)
      : analysis_(analysis), writer_(writer), recursive_(recursive) {}
  ~GivenPaths() { Flush(); }

  void Add(const std::string& path) {
    // Looked at one folder at a time when the path is longer than the system takes.
    sys::EntryKind kind = sys::EntryKind::Other;
    std::string reason;
    const bool seen = !path.empty() && sys::GetEntryKind(sys::FromNative(path), kind, &reason);
    if (seen && kind == sys::EntryKind::RegularFile) {
      waiting_.push_back(sys::FromNative(path));
      if (waiting_.size() >= kMostWaiting) Flush();
      return;
    }
    Flush();  // what was given before it comes before it
    if (path.empty()) return writer_.Failed(path, "an empty path");
    if (!seen) return writer_.Failed(path, reason);
    if (kind == sys::EntryKind::Directory) return analysis_.ScanFolder(sys::FromNative(path), recursive_, false);
    writer_.Failed(path, "not a regular file");
  }

  void Flush() {
    analysis_.AnalyseFiles(waiting_, false);
    waiting_.clear();
  }

 private:
  // Enough files to keep every thread busy; a list of millions is never held.
  static constexpr size_t kMostWaiting = 1024;
  ListAnalysis& analysis_;
  ScriptWriter& writer_;
  bool recursive_;
  std::vector<sys::WidePath> waiting_;
};

// Paths from standard input, one a line; an empty line is skipped. The files read so far are analysed
// whenever no further line is ready, so that a slow producer gets each answer as soon as it can.
void AnalyseStandardInput(GivenPaths& given) {
  std::string buffer;
  size_t start = 0;
  for (;;) {
    const size_t end = buffer.find('\n', start);
    if (end != std::string::npos) {
      if (end > start) given.Add(buffer.substr(start, end - start));
      start = end + 1;
      continue;
    }
    buffer.erase(0, start);
    start = 0;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) == 0) given.Flush();  // nothing more yet: answer what has come
    char chunk[64 * 1024];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    buffer.append(chunk, static_cast<size_t>(got));
  }
  if (!buffer.empty()) given.Add(buffer);  // a last line without its line end
}

int RunScript(const ScriptCommand& command, const std::string& programFolder) {
  RunEnvironment environment(programFolder);
  StandardErrorTrace trace;
  if (command.trace) environment.TraceReaders(&trace);
  FileList list;
  const StartupResult start = BuildMainState(list, {}, programFolder, environment.Analysis());
  if (start.endProgram) return start.exitCode;
  // Every file's problem is said, whatever the window's silent mode; fast analyse is the command's.
  AppSettings().ChSilent = 0;
  CheckBoxes().ChSilent = false;
  CheckBoxes().ChFastScan = command.fast;

  ScriptWriter writer(list, command.output);
  ListAnalysis analysis(list, environment.Analysis(), &writer, command.jobs ? command.jobs : CurrentAnalysisJobs());
  {
    GivenPaths given(analysis, writer, command.recursive);
    if (command.output == ScriptOutput::JsonLines)
      AnalyseStandardInput(given);
    else
      for (const std::string& path : command.paths) given.Add(path);
  }
  if (!writer.Finish()) {
    std::fprintf(stderr, "Morvelin: cannot write to standard output: %s\n", std::strerror(errno));
    return kScriptSomeNotAnalysed;
  }
  return writer.Failures() ? kScriptSomeNotAnalysed : kScriptAllAnalysed;
}

}  // namespace

int RunScriptCommandLine(const std::vector<std::string>& args) {
  const ScriptCommand command = ParseScriptCommandLine(args);
  if (!command.usageError.empty()) return ReportWrongCommandLine(command.usageError);
  if (command.help) {
    std::fputs(ScriptUsageText().c_str(), stdout);
    return kScriptAllAnalysed;
  }
  if (command.version) {
    std::puts("morvelin " MORVELIN_VERSION);
    return kScriptAllAnalysed;
  }
  const ProgramDataSearch data = FindProgramData(sys::ProgramPath());
  if (data.folder.empty()) return ReportMissingProgramData(data);
  return RunScript(command, data.folder);
}

}  // namespace mv
