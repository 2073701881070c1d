#pragma once
// What a view of the file list hears about its changes. Each Begin comes before the rows change and
// its End after, so a Qt item model can forward them as begin/end insert, remove, reset and layout.
#include <vector>

namespace mv {

class FileListListener {
 public:
  virtual ~FileListListener() = default;
  // One row is added at `row`; the rows from there on move down by one.
  virtual void BeginInsertRow(int row) { (void)row; }
  virtual void EndInsertRow() {}
  virtual void BeginRemoveRow(int row) { (void)row; }
  virtual void EndRemoveRow() {}
  // Every row goes (ClearList).
  virtual void BeginReset() {}
  virtual void EndReset() {}
  // The rows are sorted again: newIndexOfOld[i] is the new index of the row that was at i.
  virtual void BeginReorder() {}
  virtual void EndReorder(const std::vector<int>& newIndexOfOld) { (void)newIndexOfOld; }
  // Every row's cells were computed again (RebuildRows).
  virtual void CellsChanged() {}
  // Header captions or widths changed.
  virtual void HeadersChanged() {}
};

}  // namespace mv
