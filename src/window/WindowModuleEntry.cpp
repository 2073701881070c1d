// libmorvelin-window.so: the window's run (see app/WindowModule.h). Its one exported function is
// main() for a window start.
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/RunModes.h"
#include "window/WindowModule.h"
#include "window/MissingProgramDataBox.h"
#include "sys/WidePath.h"
#include "app/Startup.h"

// Returns the window run's exit code, or kExitBySwitchOrError when the caller's interface number
// differs from this module's.
extern "C" __attribute__((visibility("default"))) int morvelin_window_main(int interfaceVersion,
                                                                          const mv::WindowModuleStart* start) {
  // Nothing in start is read before this check, as another interface version may lay it out
  // differently.
  if (interfaceVersion != mv::kWindowModuleInterface) {
    std::fputs("morvelin: the window's module was built for another version of the program\n", stderr);
    return mv::kExitBySwitchOrError;
  }
  // An empty programFolder means main() found no data: the box shows missingData instead of a
  // window.
  if (*start->programFolder == '\0') return mv::ShowMissingProgramData(start->missingData);
  std::vector<mv::sys::WidePath> args;
  // Starts at 1 to skip the program's name.
  for (int i = 1; i < start->argc; ++i) args.push_back(mv::sys::FromNative(start->argv[i]));
  mv::WindowRunOptions options;
  options.programFolder = start->programFolder;
  return mv::RunWindow(args, options);
}

// These keep the exported name and signature matched with kWindowModuleEntry and WindowModuleMain.
static_assert(std::string_view(mv::kWindowModuleEntry) == "morvelin_window_main");
static_assert(std::is_same_v<decltype(&morvelin_window_main), mv::WindowModuleMain>);
