// The run for scripts: every path analysed into a file list, written to standard output in the list's
// order at the end (--json, --csv) or row by row as each is done (--jsonl, which holds one row at a
// time); messages and progress go to standard error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/MissingProgramData.h"
#include "app/ProgramData.h"
#include "app/RunEnvironment.h"
#include "app/RunModes.h"
#include "app/ScriptCommandLine.h"
#include "settings/Settings.h"
#include "sys/ProgramPath.h"
#include "ui/FileListExport.h"
#include "ui/FileRowJson.h"
#include "ui/ListAnalysis.h"
#include "ui/Startup.h"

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

// A file given is analysed, a folder scanned (its files filtered by the extension list as the folder
// scan does); anything else is named as not analysed.
void AnalyseGivenPath(ListAnalysis& analysis, ScriptWriter& writer, const std::string& path, bool recursive) {
  struct stat status {};
  if (path.empty()) return writer.Failed(path, "an empty path");
  if (::stat(path.c_str(), &status) != 0) return writer.Failed(path, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) return analysis.ScanFolder(sys::FromNative(path), recursive, false);
  if (!S_ISREG(status.st_mode)) return writer.Failed(path, "not a regular file");
  analysis.AnalyseFile(sys::FromNative(path), false);
}

// Paths from standard input, one a line; an empty line is skipped.
void AnalyseStandardInput(ListAnalysis& analysis, ScriptWriter& writer, bool recursive) {
  char* line = nullptr;
  size_t capacity = 0;
  for (ssize_t length; (length = ::getline(&line, &capacity, stdin)) >= 0;) {
    std::string path(line, static_cast<size_t>(length));
    if (!path.empty() && path.back() == '\n') path.pop_back();
    if (!path.empty()) AnalyseGivenPath(analysis, writer, path, recursive);
  }
  std::free(line);
}

int RunScript(const ScriptCommand& command, const std::string& programFolder) {
  RunEnvironment environment(programFolder);
  FileList list;
  const StartupResult start = BuildMainState(list, {}, programFolder, environment.Analysis());
  if (start.endProgram) return start.exitCode;
  // Every file's problem is said, whatever the window's silent mode; fast analyse is the command's.
  AppSettings().ChSilent = 0;
  CheckBoxes().ChSilent = false;
  CheckBoxes().ChFastScan = command.fast;

  ScriptWriter writer(list, command.output);
  ListAnalysis analysis(list, environment.Analysis(), &writer);
  if (command.output == ScriptOutput::JsonLines)
    AnalyseStandardInput(analysis, writer, command.recursive);
  else
    for (const std::string& path : command.paths) AnalyseGivenPath(analysis, writer, path, command.recursive);
  if (!writer.Finish()) {
    std::fprintf(stderr, "Morvelin: cannot write to standard output: %s\n", std::strerror(errno));
    return kScriptSomeNotAnalysed;
  }
  return writer.Failures() ? kScriptSomeNotAnalysed : kScriptAllAnalysed;
}

}  // namespace

int RunScriptCommandLine(const std::vector<std::string>& args) {
  const ScriptCommand command = ParseScriptCommandLine(args);
  if (!command.usageError.empty()) {
    std::fprintf(stderr, "morvelin: %s\nTry 'morvelin --help'.\n", command.usageError.c_str());
    return kScriptUsageError;
  }
  if (command.help) {
    std::fputs(ScriptUsageText().c_str(), stdout);
    return kScriptAllAnalysed;
  }
  if (command.version) {
    std::puts("morvelin " MORVELIN_VERSION);
    return kScriptAllAnalysed;
  }
  const ProgramDataSearch data = FindProgramData(sys::ProgramPath());
  if (data.folder.empty()) return ReportMissingProgramData(data, false);
  return RunScript(command, data.folder);
}

}  // namespace mv
