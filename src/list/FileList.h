#pragma once
// The file list without its widget: the rows in their sorted order, the sort state and the column
// headers. The window shows it and keeps the selection; the analysis adds rows (ListAnalysis). The
// column choice and widths are the settings' ListColumns().
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "list/FileListListener.h"
#include "list/FileRow.h"
#include "list/ListCompare.h"

namespace mv {

class FileList {
 public:
  FileList();
  ~FileList();
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const FileRow& Row(int index) const { return *rows_.at(static_cast<size_t>(index)); }

  // Adds a row that owns record, with its cells formatted from it (LVInsert), at its place in the
  // present sort order; returns its index. path is the file's whole path, for a caption that shows
  // less of it (hide path); empty when the caption is the whole path. streams: the file's streams
  // beside the record, null when they were not listed.
  int AddRow(sys::WidePath caption, std::unique_ptr<MovieInfo> record, int icon, sys::WidePath path = {},
             std::unique_ptr<StreamList> streams = nullptr);
  // Deletes one row and its record; an index outside the list is ignored.
  void DeleteRow(int index);
  // Deletes every row and its record.
  void ClearList();

  // A click on the header of list column `column`: sort by it, each click reversing that column's
  // direction; the first click sorts descending.
  void LVColumnClick(int column);
  const ListSortState& SortState() const { return sort_; }

  // Computes every row's cells again after the column choice changed. selectedRow is the row the
  // window has selected (-1: none); it becomes the current row. Returns the row the window should select
  // again afterwards, -1 for none.
  int RebuildRows(int selectedRow);

  // Removes a column from the choice: the slots right of it move one place left, the last becomes
  // empty with width 0, the other widths stay. The cells follow at the next RebuildRows.
  void RemoveColumn(int column);

  // Header captions from the column choice and the catalogue names. Without keepWidths a column whose
  // type changed takes its type's default width (one that kept its type keeps its width); an empty
  // column has width 0 either way.
  void RefreshColumnHeaders(bool keepWidths);
  // At start-up: the widths the settings held replace the defaults of the columns in use.
  void ApplyStoredColumnWidths();
  const std::string& HeaderCaption(int column) const { return headerCaptions_.at(static_cast<size_t>(column)); }
  int32_t HeaderWidth(int column) const { return ListColumns().columnWidths.at(static_cast<size_t>(column)); }
  // The user resized a column.
  void SetHeaderWidth(int column, int32_t width);

  // The listener is not owned; nullptr for none.
  void SetListener(FileListListener* listener);

  // The remembered row: the one the last analysis added, or the one the user last acted on; it
  // follows its row when the list is sorted.
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row) { currentRow_ = row; }

 private:
  void FillCells(FileRow& row) const;
  void SortRows();

  std::vector<std::unique_ptr<FileRow>> rows_;  // by pointer: an insertion moves pointers, not rows
  ListSortState sort_;
  bool sorted_ = true;  // false once the cells changed under the present sort order
  int currentRow_ = -1;
  std::array<std::string, kListColumnCount> headerCaptions_;
  // The column type each present width was given for; a type that changes gets the catalogue's width.
  std::array<int32_t, kListColumnCount> widthTypes_ = MakeUnknownWidthTypes();
  static std::array<int32_t, kListColumnCount> MakeUnknownWidthTypes() {
    std::array<int32_t, kListColumnCount> types;
    types.fill(-2);  // no type: the first refresh gives every column the catalogue's width
    return types;
  }
  FileListListener silent_;
  FileListListener* listener_ = &silent_;
};

}  // namespace mv
