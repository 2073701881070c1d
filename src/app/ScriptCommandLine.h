#pragma once
// The command line for scripts: "--json PATH...", "--csv PATH...", "--jsonl" and their companions.
#include <string>
#include <vector>

namespace mv {

enum class ScriptOutput { None, Json, Csv, JsonLines };

struct ScriptCommand {
  bool help = false;
  bool version = false;
  ScriptOutput output = ScriptOutput::None;
  bool recursive = false;  // -r: folders with all their sub-folders
  bool fast = false;       // --fast: no playback test
  bool trace = false;      // --trace: the readers' trace on standard error
  bool streams = false;    // --streams (with --csv): one line per stream instead of one per file
  unsigned jobs = 0;       // --jobs N: the threads that analyse files; 0 when not given (the setting's)
  std::vector<std::string> paths;
  std::string usageError;  // not empty: the command line is wrong, and this says how
};

// Exit codes of a script run.
inline constexpr int kScriptAllAnalysed = 0;
inline constexpr int kScriptSomeNotAnalysed = 1;
inline constexpr int kScriptUsageError = 2;

// True when the arguments (after the program's name) are the scripts' kind: one of them, wherever it
// stands, begins with "-" (an option, or "--"). A path beginning with "-" is given as "./-name" or
// after "--" then.
bool IsScriptCommandLine(const std::vector<std::string>& args);

// Says on standard error what is wrong with the command line and where the usage is; returns the
// exit code of a wrong command line.
int ReportWrongCommandLine(const std::string& error);

ScriptCommand ParseScriptCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string ScriptUsageText();

}  // namespace mv
