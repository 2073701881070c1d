/*
 * Recognises and parses the scripts' command line. IsScriptCommandLine decides from the raw
 * arguments whether this parser applies. ParseScriptCommandLine then walks them once, recording
 * flags, the one output kind and the paths, and stops at the first usage error. CheckComplete
 * finally checks combinations that only the whole line shows. A caller reports a non-empty
 * usageError with ReportWrongCommandLine, whose return is the exit code.
 */
#include "app/ScriptCommandLine.h"

#include <charconv>
#include <cstdio>

#include "app/ProgramMediaFramework.h"

namespace mv {
namespace {

// A worker count: a whole number from 1 to 1024.
bool ParseJobs(const std::string& text, unsigned& jobs) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  // from_chars must consume the whole text: "8" gives 8, while "8x", "", "+8" and "0" are refused,
  // and a number too big for unsigned fails as an error.
  return error == std::errc() && stop == end && jobs >= 1 && jobs <= 1024;
}

bool SetOutput(ScriptCommand& command, ScriptOutput output) {
  // Repeating the same output switch is accepted; only a second, different one is an error.
  // Callers ignore the false, since the parse loop stops once usageError is set.
  if (command.output != ScriptOutput::None && command.output != output) {
    command.usageError = "--json, --csv and --jsonl exclude one another";
    return false;
  }
  command.output = output;
  return true;
}

void CheckComplete(ScriptCommand& command) {
  // An earlier error is kept as it stands, and --help or --version need neither output nor path.
  // The first failing check below is the one reported.
  if (!command.usageError.empty() || command.help || command.version) return;
  if (command.output == ScriptOutput::None)
    command.usageError = "say what to write: --json, --csv or --jsonl";
  else if (command.streams && command.output != ScriptOutput::Csv)
    command.usageError = "--streams goes with --csv (the JSON outputs list the streams in \"Streams\")";
  else if (command.output == ScriptOutput::JsonLines && !command.paths.empty())
    command.usageError = "--jsonl reads its paths from standard input and takes none on the command line";
  else if (command.output != ScriptOutput::JsonLines && command.paths.empty())
    command.usageError = "no file or folder given";
}

}  // namespace

bool IsScriptCommandLine(const std::vector<std::string>& args) {
  // The worker's switch given by a user (with no worker socket in place) stays a path for the window.
  for (const std::string& arg : args) {
    // "--" alone counts, as does any argument of two or more characters starting with '-'. A lone
    // "-" does not, and ParseScriptCommandLine takes it as a path.
    if (arg == "--") return true;
    if (arg.size() > 1 && arg[0] == '-' && arg != kFrameworkWorkerSwitch) return true;
  }
  return false;
}

int ReportWrongCommandLine(const std::string& error) {
  std::fprintf(stderr, "morvelin: %s\nTry 'morvelin --help'.\n", error.c_str());
  return kScriptUsageError;
}

ScriptCommand ParseScriptCommandLine(const std::vector<std::string>& args) {
  ScriptCommand command;
  bool optionsEnded = false;
  // The loop ends at the first usage error, so that error is the one reported and later arguments
  // are never looked at.
  for (size_t i = 0; i < args.size() && command.usageError.empty(); ++i) {
    const std::string& arg = args[i];
    // Before "--" the export switch, in either case, is refused rather than taken as a path; after
    // "--" it is a path like any other.
    if (!optionsEnded && (arg == "/e" || arg == "/E")) {
      command.usageError = "/e writes the export in a run of its own: it does not go with --json, --csv or --jsonl";
    } else if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      command.paths.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      command.help = true;
    } else if (arg == "--version") {
      command.version = true;
    } else if (arg == "--json") {
      SetOutput(command, ScriptOutput::Json);
    } else if (arg == "--csv") {
      SetOutput(command, ScriptOutput::Csv);
    } else if (arg == "--jsonl") {
      SetOutput(command, ScriptOutput::JsonLines);
    } else if (arg == "-r" || arg == "--recursive") {
      command.recursive = true;
    } else if (arg == "--fast") {
      command.fast = true;
    } else if (arg == "--trace") {
      command.trace = true;
    } else if (arg == "--streams") {
      command.streams = true;
    } else if (arg == "--jobs" || arg.rfind("--jobs=", 0) == 0) {
      // "--jobs" is six characters, so anything longer is the "--jobs=N" form, whose value starts
      // at index 7. Otherwise the next argument is consumed as the value whatever it is: "--jobs
      // --json" reports "--json" as a bad number.
      const bool joined = arg.size() > 6;
      if (!joined && i + 1 == args.size()) {
        command.usageError = "--jobs needs a number";
      } else {
        const std::string value = joined ? arg.substr(7) : args[++i];
        if (!ParseJobs(value, command.jobs)) command.usageError = "--jobs wants a whole number from 1 to 1024, not \"" + value + "\"";
      }
    } else {
      command.usageError = "unknown option \"" + arg + "\"";
    }
  }
  // Runs after the loop, so options may stand before or after the paths.
  CheckComplete(command);
  return command;
}

std::string ScriptUsageText() {
  return "Usage: morvelin [file or folder]          open the window\n"
         "       morvelin <file or folder> /e       write the file list's export into the current folder\n"
         "       morvelin /u                        withdraw the \"open with\" offers\n"
         "       morvelin [--fast] [-r] [--jobs N] [--trace] --json PATH...\n"
         "       morvelin [--fast] [-r] [--jobs N] [--trace] --csv [--streams] PATH...\n"
         "       morvelin [--fast] [-r] [--jobs N] [--trace] --jsonl     < list of paths\n"
         "       morvelin --help | --version\n"
         "\n"
         "  --json     analyse the files and folders, write a JSON array with one object per file\n"
         "  --csv      the same as semicolon-separated text in the export's full layout\n"
         "  --streams  with --csv: one line per stream of each file (kind, codec, language, title,\n"
         "             flags, picture, sound, and whether this machine plays it) instead\n"
         "  --jsonl    read paths from standard input, one a line; write one JSON line per file as\n"
         "             soon as it is analysed\n"
         "  -r         folders with all their sub-folders\n"
         "  --fast     fast analyse: no playback test\n"
         "  --trace    print on standard error what each reader read where, and why it stopped\n"
         "  --jobs N   analyse N files at once (default: the setting, else one per core); the output\n"
         "             keeps the order of the paths\n"
         "  --         the arguments after it are paths\n"
         "\n"
         "Options may stand before or after the paths. Output goes to standard output, messages to standard\n"
         "error. Exit status: 0 when every path was analysed, 1 when some could not be, 2 for a wrong command\n"
         "line. The export run (/e) ends with 255 when it wrote the export, 1 when it did not.\n";
}

}  // namespace mv
