#pragma once
// What building the main window does before the window shows: the settings, the column headers, the
// language, the codec database and the command line. The window runs it from its constructor; a
// batch run ("<path> /e") runs it alone and never needs a display.
//
// The column headers get their names afterwards, when the Options dialog is built and reads the
// language again (RefreshColumnHeaders keeping widths).
#include <functional>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "sys/WidePath.h"
#include "list/FileList.h"

namespace mv {

// The exit code of a run ended by a switch ("/e" with its export written, "/u") or, in the window
// and "/u", by a start-up error.
inline constexpr int kExitBySwitchOrError = -1;
// The exit code of a "/e" run that wrote no export (the path could not be analysed, the export
// cannot be written whole, or a start-up error): an earlier export is left as it was.
inline constexpr int kExitExportNotWritten = 1;

struct StartupResult {
  bool endProgram = false;  // the program ends here, with exitCode, without showing the window
  int exitCode = 0;
  // The command line's paths, which the window analyses once it shows (with its progress and
  // cancel).
  std::vector<sys::WidePath> paths;
};

struct StartupHooks {
  // "/u" alone: remove the file and folder associations. Without it "/u" is taken as a path.
  std::function<void()> removeAssociations;
};

// True for the arguments of a run that ends before any window could show: "<path> /e", and "/u" alone.
bool IsBatchRun(const std::vector<sys::WidePath>& args);

// True for "<path> /e".
bool IsExportRun(const std::vector<sys::WidePath>& args);

// Empty for arguments the window or a batch run takes; else what is wrong with them: the export
// switch anywhere but after one path (a path after it would be dropped, a path before it taken for
// the window's), or written "/E".
std::string CommandLineError(const std::vector<sys::WidePath>& args);

// The start-up in its order, with the settings store sys::SystemRegistry(). args are the command-line
// arguments after the program's name; defaultProgramFolder stands when the settings name none.
// A batch export analyses its path into list with services; a window run gets its paths back.
// Start-up errors are shown as messages (standard error in a batch run).
StartupResult BuildMainState(FileList& list, const std::vector<sys::WidePath>& args,
                             const std::string& defaultProgramFolder, const AnalysisServices& services,
                             const StartupHooks& hooks = {});

}  // namespace mv
