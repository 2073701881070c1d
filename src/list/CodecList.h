#pragma once
// The rows of the codecs page for one kind of inventory entry, their order, the export of them, and
// disabling and enabling the entry of a row. The window shows these rows as they are.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/CodecInfo.h"

namespace mv {

inline constexpr int kCodecColumnCount = 6;  // Id, State, Name, Version, Company, Filename

struct CodecRow {
  std::string caption;                                    // the entry's id
  std::array<std::string, kCodecColumnCount - 1> subItems;  // state text, name, version, company, file
  int data = 0;                                           // 1 while the row shows the entry disabled
  int entry = -1;  // the entry's index in its gathered list: which row is which across sorts
};

struct CodecSortState {
  int sortColumn = 0;
  std::array<bool, kCodecColumnCount> sortDescending{};  // one direction per column, kept between builds
};

// The row of CurrentCodec(): its id as caption, its state text (language text 120 or 119), name,
// version, company and file.
CodecRow LVvcInsert();

// Negative, zero or positive as a comes before, with or after b: the sorted column's texts in the
// user's text order, case-sensitive, reversed when that column sorts descending.
int LVvcCompare(const CodecRow& a, const CodecRow& b, const CodecSortState& sort);

// Whether a row is shown under a filter: an empty filter shows every row, any other the rows with
// the filter's text in one of their texts, letters compared without regard to case.
bool CodecRowMatches(const CodecRow& row, std::string_view filter);

class CodecList {
 public:
  // Rows for every gathered entry of kind (gathering first if this is the first build of the run),
  // sorted ascending by Id for codecs, by Name for filters and media objects.
  void Build(CodecKind kind);
  // Sorts by column, in the direction opposite to the one that column had.
  void ColumnClick(int column);
  void Sort();

  // Shows row as disabled (enabled) and disables (enables) its entry. Rows outside the list, and
  // rows of a kind that cannot be disabled, are ignored.
  void Disable(int row);
  void Enable(int row);

  // Whether the menu items apply to a selected row: Disable while it shows enabled, Enable while it
  // shows disabled; neither for the kinds that cannot be disabled.
  bool CanDisable(int row) const { return Markable(row) && rows_[static_cast<size_t>(row)].data == 0; }
  bool CanEnable(int row) const { return Markable(row) && rows_[static_cast<size_t>(row)].data == 1; }

  // One line per row that the filter shows, in the present order,
  // "Id;State;Name;Version;Company;Filename", ending in CR LF.
  std::string ExportText(std::string_view filter = {}) const;

  CodecKind Kind() const { return kind_; }
  const CodecSortState& SortState() const { return sort_; }
  const std::vector<CodecRow>& Rows() const { return rows_; }

 private:
  bool Markable(int row) const;
  void SetState(int row, bool disabled);

  CodecKind kind_ = CodecKind::Video;
  CodecSortState sort_;
  std::vector<CodecRow> rows_;
};

// The proposed name of the export file for kind: language text 114 to 117, as a plain file name.
std::string CodecExportFileName(CodecKind kind);

}  // namespace mv
