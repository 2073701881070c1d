#pragma once
// Removing a list column from its header's context menu.
#include <optional>

#include "list/FileList.h"

namespace mv {

// Asks whether to remove list column `column` and, on Yes, removes it and rebuilds the rows.
// selectedRow is the window's selected row (-1: none). Returns nothing when the column stays; else the
// selection is to be cleared and the row returned (-1: none) selected. The file-name column (0) is
// never removed: its cells are the captions whatever its slot would say.
std::optional<int> LVColumnRightClick(FileList& list, int column, int selectedRow);

}  // namespace mv
