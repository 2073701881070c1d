#pragma once
// The two ways the program runs: headless for "<path> /e" and "/u", with the main window otherwise.
#include <vector>

#include "sys/WidePath.h"

namespace mv {

// Start-up without any window: analyse the path and write the export into the current folder, or
// remove the associations; then end. Needs no display and no window framework.
int RunBatch(const std::vector<sys::WidePath>& args);

// The main window's run.
int RunWindow(const std::vector<sys::WidePath>& args);

// The folder that holds the program's data (codecs.xml, lang/).
const char* ProgramDataFolder();

}  // namespace mv
