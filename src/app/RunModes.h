#pragma once
// The ways the program runs: headless for "<path> /e" and "/u", the command line for scripts, with the
// main window otherwise.
#include <functional>
#include <string>
#include <vector>

#include "app/ProgramData.h"
#include "sys/Registry.h"
#include "sys/WidePath.h"

namespace mv {

class TMainForm;

// Start-up without any window: analyse the path and write the export into the current folder, or
// remove the associations; then end. Needs no display and no window framework. programFolder is the
// folder of the program's data (codecs.xml, lang/).
int RunBatch(const std::vector<sys::WidePath>& args, const std::string& programFolder);

// The command line for scripts (IsScriptCommandLine): analyses to standard output, or prints the
// usage or the version. Returns the exit code: 0 all analysed, 1 some not, 2 a wrong command line.
int RunScriptCommandLine(const std::vector<std::string>& args);

struct WindowRunOptions {
  std::string programFolder;          // the folder of the program's data (codecs.xml, lang/)
  sys::Registry* registry = nullptr;  // the settings store; nullptr for the user's
  bool singleInstance = true;         // hand off to a running window, or be the one others hand off to
  std::function<void(TMainForm&)> started;  // called once the window shows
};

// The main window's run: returns 0 after the user quit, 1 when a running window took the arguments
// over, -1 when a switch or a start-up error ended it. Defined in the window's code (app/window),
// which only the window's module and the test programs link.
int RunWindow(const std::vector<sys::WidePath>& args, const WindowRunOptions& options);

// The window's run as main() starts it: through the window's module (WindowModule.h), handed main()'s
// arguments and what FindProgramData found. A module that cannot be loaded is said on standard error,
// and the start ends as a start-up error does.
int RunWindowModule(int argc, char** argv, const ProgramDataSearch& data);

}  // namespace mv
