#pragma once
// The end of a start that found no program data: nothing can run without the language and codec files.
#include "app/ProgramData.h"

namespace mv {

// Says which folders were searched, on standard error; returns the exit code of a start-up error. A
// window run says it in a message box as well (WindowModule.h).
int ReportMissingProgramData(const ProgramDataSearch& search);

}  // namespace mv
