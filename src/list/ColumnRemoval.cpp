#include "list/ColumnRemoval.h"

#include "sys/MessageService.h"

namespace mv {

std::optional<int> LVColumnRightClick(FileList& list, int column, int selectedRow) {
  if (column <= 0 || column >= kListColumnCount) return std::nullopt;
  // Fixed texts: the question is not in the language files.
  const auto answer = sys::Messages().Show("Do you want to remove this column ?", sys::MessageButtons::YesNo,
                                           sys::MessageIcon::Question, "Column setting");
  if (answer != sys::MessageAnswer::Yes) return std::nullopt;
  list.RemoveColumn(column);
  return list.RebuildRows(selectedRow);
}

}  // namespace mv
