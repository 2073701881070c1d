#pragma once
// The window's module (libmorvelin-window.so, src/modules): the window's run, with Qt and all the
// state it touches, loaded only when the program opens its window, so that the batch run and the
// command line map no Qt. The module keeps its own settings, tables and codec checks; from the
// program it gets only what main() found, through its one exported function, kWindowModuleEntry.

namespace mv {

struct WindowModuleStart {
  int argc = 0;
  char** argv = nullptr;           // main()'s own, the program's name first
  const char* programFolder = "";  // the folder of the program's data; empty when none was found
  const char* missingData = "";    // then the message that names the folders searched
};

inline constexpr char kWindowModuleFile[] = "libmorvelin-window.so";
inline constexpr char kWindowModuleEntry[] = "morvelin_window_main";
inline constexpr int kWindowModuleInterface = 1;
// The window run's exit code (RunWindow's), or that of a start-up error: a start without program
// data, which the entry says in a message box, or an interface version other than the module's own.
using WindowModuleMain = int (*)(int interfaceVersion, const WindowModuleStart* start);

}  // namespace mv
