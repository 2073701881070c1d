#pragma once
// The end of a start that found no program data: nothing can run without the language and codec files.
#include "app/ProgramData.h"

namespace mv {

// Says which folders were searched, on standard error and, for a window run on a display, in a
// message box as well; returns the exit code of a start-up error.
int ReportMissingProgramData(const ProgramDataSearch& search, bool windowRun);

}  // namespace mv
