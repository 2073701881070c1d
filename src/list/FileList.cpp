/*
 * Keeps the list rows in sort order and tells a listener before and after each change, so a view
 * can follow. AddRow formats a row's cells and inserts it by binary search, sorting again first
 * when the cells changed since the last sort. SortRows reorders with a stable sort and reports
 * each row's new index. The column slots and widths live in the shared settings layout, which the
 * header methods read and change. With no listener set, a built-in one that ignores every call is
 * used.
 */
#include "list/FileList.h"

#include <algorithm>
#include <numeric>

#include "list/ColumnCatalogue.h"
#include "list/ColumnCells.h"

namespace mv {

FileList::FileList() = default;

FileList::~FileList() = default;

void FileList::FillCells(FileRow& row) const {
  const auto& slots = ListColumns().columnSlots;
  // Column 0 shows the caption, so slot k fills cells[k-1]; stream column types read the row's
  // streams, the others its record.
  for (int k = 1; k < kListColumnCount; ++k)
    row.cells[k - 1] = slots[k] < 0                          ? std::string()
                       : slots[k] >= kFirstStreamColumnType ? StreamCellText(row.streams.get(), slots[k])
                                                            : ListCellText(*row.record, slots[k]);
}

int FileList::AddRow(sys::WidePath caption, std::unique_ptr<MovieInfo> record, int icon, sys::WidePath path,
                     std::unique_ptr<StreamList> streams) {
  // The binary search below needs the rows in order, which they may not be after RebuildRows.
  if (!sorted_) SortRows();
  if (path.empty()) path = caption;
  auto row = std::make_unique<FileRow>(FileRow{std::move(path), std::move(caption), {}, std::move(record), std::move(streams), icon, {}});
  row->narrowCaption = sys::ToNative(row->caption);
  FillCells(*row);
  const auto& slots = ListColumns().columnSlots;
  // After the rows that compare equal, so equal rows keep the order they came in.
  const auto at = std::upper_bound(rows_.begin(), rows_.end(), row, [&](const auto& a, const auto& b) {
    return LVCompare(*a, *b, sort_, slots) < 0;
  });
  const int index = static_cast<int>(at - rows_.begin());
  listener_->BeginInsertRow(index);
  rows_.insert(at, std::move(row));
  listener_->EndInsertRow();
  return index;
}

void FileList::DeleteRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  listener_->BeginRemoveRow(index);
  rows_.erase(rows_.begin() + index);
  listener_->EndRemoveRow();
}

void FileList::ClearList() {
  listener_->BeginReset();
  while (!rows_.empty()) rows_.pop_back();  // from the last row to the first, each with its record
  sorted_ = true;
  listener_->EndReset();
}

void FileList::SortRows() {
  listener_->BeginReorder();
  // Sorts indices rather than rows, so the old-to-new mapping can be built for the listener.
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  const auto& slots = ListColumns().columnSlots;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return LVCompare(*rows_[static_cast<size_t>(a)], *rows_[static_cast<size_t>(b)], sort_, slots) < 0;
  });
  std::vector<std::unique_ptr<FileRow>> sorted;
  sorted.reserve(rows_.size());
  std::vector<int> newIndexOfOld(rows_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // Example: order {2,0,1} puts old row 2 first, so newIndexOfOld becomes {1,2,0}.
    newIndexOfOld[static_cast<size_t>(order[i])] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[static_cast<size_t>(order[i])]));
  }
  rows_ = std::move(sorted);
  sorted_ = true;
  // The row of the file analysed last moves with its record (a header click during a scan).
  if (currentRow_ >= 0 && currentRow_ < RowCount()) currentRow_ = newIndexOfOld[static_cast<size_t>(currentRow_)];
  listener_->EndReorder(newIndexOfOld);
}

void FileList::LVColumnClick(int column) {
  if (column < 0 || column >= kListColumnCount) return;
  sort_.listSortColumn = column;
  // The direction is stored per column, so each column remembers its own flip across clicks on
  // others.
  sort_.listSortDescending[static_cast<size_t>(column)] = !sort_.listSortDescending[static_cast<size_t>(column)];
  SortRows();
}

int FileList::RebuildRows(int selectedRow) {
  if (rows_.empty()) return -1;
  // With -1 the current row stays as it was.
  if (selectedRow != -1) currentRow_ = selectedRow;
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) FillCells(**it);
  sorted_ = false;  // the sorted column may show other values now; the next row added sorts again
  listener_->CellsChanged();
  // A current row no longer inside the list gives -1.
  return currentRow_ >= 0 && currentRow_ < RowCount() ? currentRow_ : -1;
}

void FileList::RemoveColumn(int column) {
  if (column < 0 || column >= kListColumnCount) return;
  auto& slots = ListColumns().columnSlots;
  // Example: removing column 2 from slots {0,5,7,3,…} gives {0,5,3,…,-1}.
  for (int k = column; k < kListColumnCount - 1; ++k) slots[k] = slots[k + 1];
  slots[kListColumnCount - 1] = -1;
  // keepWidths is true, so the widths stay by position while the types shift left.
  RefreshColumnHeaders(true);
}

void FileList::RefreshColumnHeaders(bool keepWidths) {
  ListColumnLayout& layout = ListColumns();
  for (size_t k = 0; k < kListColumnCount; ++k) {
    const int32_t type = layout.columnSlots[k];
    if (type < 0) {
      headerCaptions_[k].clear();
      layout.columnWidths[k] = 0;
    } else {
      // A value past the catalogue (which the settings never let in) shows as an unnamed column.
      headerCaptions_[k] = IsColumnType(type) ? ColumnCatalogue()[static_cast<size_t>(type)].name : std::string();
      // A column that shows what it showed before keeps its width: only a new one starts afresh.
      if (!keepWidths && widthTypes_[k] != type)
        layout.columnWidths[k] = IsColumnType(type) ? ColumnCatalogue()[static_cast<size_t>(type)].width : 0;
    }
    // Recorded even when keeping widths, so a later refresh without keepWidths compares against
    // the type shown now.
    widthTypes_[k] = type;
  }
  listener_->HeadersChanged();
}

void FileList::ApplyStoredColumnWidths() {
  ListColumnLayout& layout = ListColumns();
  for (size_t k = 0; k < kListColumnCount; ++k)
    if (layout.columnSlots[k] >= 0 && layout.storedWidths[k]) layout.columnWidths[k] = *layout.storedWidths[k];
  listener_->HeadersChanged();
}

void FileList::SetHeaderWidth(int column, int32_t width) {
  if (column < 0 || column >= kListColumnCount) return;
  ListColumns().columnWidths[static_cast<size_t>(column)] = width;
  listener_->HeadersChanged();
}

// Null falls back to the silent listener, so the calls on listener_ need no null check.
void FileList::SetListener(FileListListener* listener) { listener_ = listener ? listener : &silent_; }

}  // namespace mv
