/*
 * Maps Ctrl letters to copy actions, gives each action's clipboard text for a row, and picks the
 * selection after a delete.
 */
#include "list/ListKeys.h"

namespace mv {

std::optional<ListShortcut> ShortcutForLetter(char letter) {
  switch (letter) {
    case 'F': return ListShortcut::CopyFileName;
    case 'V': return ListShortcut::CopyVideoCodec;
    case 'A': return ListShortcut::CopyAudioCodec;
    default: return std::nullopt;
  }
}

std::string ShortcutText(ListShortcut shortcut, const FileRow& row) {
  switch (shortcut) {
    case ListShortcut::CopyFileName: return sys::ToNative(row.path);
    // A row without a record copies an empty text.
    case ListShortcut::CopyVideoCodec: return row.record ? row.record->videoCodecName : "";
    case ListShortcut::CopyAudioCodec: return row.record ? row.record->audio[0].codecName : "";
  }
  return {};
}

int RowToSelectAfterDelete(int deleted, int rowsLeft) {
  if (rowsLeft <= 0) return -1;
  // Deleting row 2 of 5 leaves 4 rows and selects row 2; deleting row 4 leaves 4 rows and selects
  // row 3.
  return deleted < rowsLeft ? deleted : rowsLeft - 1;
}

}  // namespace mv
