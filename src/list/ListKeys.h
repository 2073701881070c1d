#pragma once
// What the file list's keys do, apart from the widget's part: Ctrl+F, Ctrl+V and Ctrl+A copy a name
// of the selected row (in place of the usual paste and select-all); Delete removes the row and moves
// the selection to the row that takes its place.
#include <optional>
#include <string>

#include "list/FileRow.h"

namespace mv {

enum class ListShortcut {
  CopyFileName,    // Ctrl+F: the row's file, with its folder also when the caption hides it
  CopyVideoCodec,  // Ctrl+V: the video codec name
  CopyAudioCodec,  // Ctrl+A: the first audio codec name
};

// The shortcut a letter key stands for while Ctrl is held; none for other letters.
std::optional<ListShortcut> ShortcutForLetter(char letter);

// The text a shortcut puts on the clipboard for a row.
std::string ShortcutText(ListShortcut shortcut, const FileRow& row);

// The row to select after deleting row `deleted` when `rowsLeft` rows remain: the one that moved
// into its place, or the new last row; -1 when the list is empty.
int RowToSelectAfterDelete(int deleted, int rowsLeft);

}  // namespace mv
