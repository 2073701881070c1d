#pragma once
// Analysing the path the program was given (command line or hand-off).
#include "ui/FileList.h"

namespace mv {

// Analyses AppSettings().lastPath without header dumps: a folder is scanned (recursively when the
// ChScanRec box is ticked), anything else analysed as a file; an empty path or one that does not
// exist is let go. The list is not cleared first. Returns the row the window should select
// (CurrentRow()), -1 when the list has none.
int ExecCmdLine(const FileList& list);

}  // namespace mv
