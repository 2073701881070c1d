// The run for scripts: every path analysed into a file list, written to standard output in the list's
// order at the end (--json, --csv) or row by row as each is done (--jsonl, which holds one row at a
// time); messages and progress go to standard error.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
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
#include "sys/MessageService.h"
#include "sys/ProgramPath.h"
#include "list/FileListExport.h"
#include "list/FileRowJson.h"
#include "list/ListAnalysis.h"
#include "list/StreamCsv.h"
#include "app/Startup.h"

namespace mv {
namespace {

// Writes the rows in the chosen form and counts what could not be analysed. On a terminal it keeps a
// progress line at the bottom of standard error, which every other line written there or to a
// terminal's standard output first takes away, and ends with the final count on a line of its own.
class ScriptWriter final : public ListAnalysisObserver {
 public:
  ScriptWriter(FileList& list, ScriptOutput output, bool streams)
      : list_(list), output_(output), streams_(streams), progress_(isatty(STDERR_FILENO)), outputOnTerminal_(isatty(STDOUT_FILENO)) {}

  // Writes the rows --json and --csv keep, in the list's order (the order the export has); false when
  // standard output could not take it all.
  bool Finish() {
    ClearProgress();
    if (output_ == ScriptOutput::Csv && streams_) {
      Write(StreamCsvHeaderLine());
      for (int i = 0; i < list_.RowCount(); ++i) Write(StreamCsvLines(list_.Row(i)));
    } else if (output_ == ScriptOutput::Csv) {
      Write(ExportHeaderLine(false));
      for (int i = 0; i < list_.RowCount(); ++i) Write(ExportRowLine(list_.Row(i), false));
    } else if (output_ == ScriptOutput::Json) {
      Write("[");
      for (int i = 0; i < list_.RowCount(); ++i) Write((i ? ",\n" : "\n") + FileRowJson(list_.Row(i)));
      Write(list_.RowCount() ? "\n]\n" : "]\n");
    }
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (progress_ && rows_ + failures_ > 0)
      std::fprintf(stderr, "morvelin: %zu analysed, %zu not analysed\n", rows_, failures_);
    return written;
  }

  void FilesToAnalyse(size_t count) override { total_ += count; }

  void AfterRowAdded() override {
    ++rows_;
    SayMissingDecoders(list_.Row(list_.CurrentRow()));
    if (output_ == ScriptOutput::JsonLines) {
      WriteLine(FileRowJson(list_.Row(list_.CurrentRow())));
      list_.ClearList();  // a stream of millions of files is never held
    }
    ShowProgress();
  }

  void FileNotAnalysed(const sys::WidePath& path, const std::string& reason) override {
    // A file's reason is its last message, which was said already (and names the file).
    const bool said = !reason.empty() && reason == lastMessage_;
    Failed(sys::ToNative(path), reason.empty() ? "its container was not recognised" : reason, !said);
  }

  // Names the path and the reason on standard error, unless that was said already; a JSON-lines
  // reader gets a line for it too.
  void Failed(const std::string& path, const std::string& reason, bool say = true) {
    if (say) Say("morvelin: not analysed: " + path + ": " + reason);
    if (output_ == ScriptOutput::JsonLines) WriteLine(FailureJson(path, reason));
    ++failures_;
    ShowProgress();
  }

  // A line on standard error, below the progress line, which comes back after it.
  void Say(const std::string& line) {
    ClearProgress();
    std::fprintf(stderr, "%s\n", line.c_str());
    ShowProgress();
  }
  // A message of the analysis is about to be said, or was.
  void BeforeMessage(const std::string& message) {
    lastMessage_ = message;
    ClearProgress();
  }
  void AfterMessage() { ShowProgress(); }

  size_t Failures() const { return failures_; }

 private:
  // One line per stream this machine has no decoder for: what is missing and, where the package
  // indices tell, the package to install.
  void SayMissingDecoders(const FileRow& row) {
    if (!row.streams) return;
    for (const MediaStream& stream : row.streams->streams) {
      if (stream.playback.state != Playability::Missing) continue;
      std::string line = "morvelin: " + sys::ToNative(row.path) + ": missing " +
                         (stream.playback.missing.empty() ? stream.codec : stream.playback.missing);
      if (!stream.playback.package.empty()) line += " (install " + stream.playback.package + ")";
      Say(line);
    }
  }
  void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }
  void WriteLine(const std::string& text) {
    if (outputOnTerminal_) ClearProgress();
    Write(text + '\n');
    std::fflush(stdout);  // a streaming reader gets each line as soon as it is analysed
  }
  void ShowProgress() {
    if (!progress_) return;
    const size_t done = rows_ + failures_;
    // The total is what is known so far: folders add their files once they are walked.
    if (total_ > 0)
      std::fprintf(stderr, "\rmorvelin: %zu of %zu analysed, %zu not", done, std::max(total_, done), failures_);
    else
      std::fprintf(stderr, "\rmorvelin: %zu analysed, %zu not", done, failures_);
    std::fflush(stderr);
    shown_ = true;
  }
  void ClearProgress() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);  // back to the line's start, and the line erased
    shown_ = false;
  }

  FileList& list_;
  ScriptOutput output_;
  bool streams_;
  bool progress_;
  bool outputOnTerminal_;
  bool shown_ = false;
  size_t rows_ = 0;
  size_t failures_ = 0;
  size_t total_ = 0;
  std::string lastMessage_;
};

// The analysis' messages during a script's run: on standard error as always, each on a line of its
// own below the progress line.
class ScriptMessages final : public sys::MessageService {
 public:
  explicit ScriptMessages(ScriptWriter& writer) : writer_(writer) { sys::SetMessageService(this); }
  ~ScriptMessages() override { sys::SetMessageService(nullptr); }
  sys::MessageAnswer Show(const std::string& text, sys::MessageButtons buttons, sys::MessageIcon icon,
                          const std::string& title) override {
    writer_.BeforeMessage(text);
    const sys::MessageAnswer answer = plain_.Show(text, buttons, icon, title);
    writer_.AfterMessage();
    return answer;
  }

 private:
  ScriptWriter& writer_;
  sys::StderrMessageService plain_;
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

  ScriptWriter writer(list, command.output, command.streams);
  ScriptMessages messages(writer);
  ListAnalysis analysis(list, environment.Analysis(), &writer, command.jobs ? command.jobs : CurrentAnalysisJobs());
  // Every file's problem is said, whatever the window's silent mode; fast analyse is the command's.
  analysis.SetOptions([&command] { return AnalysisOptions{false, command.fast, AppSettings().ChHidePath != 0}; });
  {
    GivenPaths given(analysis, writer, command.recursive);
    if (command.output == ScriptOutput::JsonLines)
      AnalyseStandardInput(given);
    else
      for (const std::string& path : command.paths) given.Add(path);
  }
  if (!writer.Finish()) {
    std::fprintf(stderr, "morvelin: cannot write to standard output: %s\n", std::strerror(errno));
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
