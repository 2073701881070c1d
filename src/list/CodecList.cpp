/*
 * Builds the codec-page rows for one inventory kind from the entries a SystemInfo gathers, orders
 * them by a sort state that remembers a direction per column, and filters and exports them as
 * semicolon-separated lines. Build calls LVvcInsert right after info.Get returns zero, and
 * LVvcInsert reads its row from CurrentCodec(). SetState changes a row's shown state and also
 * disables or enables the inventory entry behind it, using the row's caption.
 */
#include "list/CodecList.h"

#include <algorithm>

#include "text/TextField.h"
#include "inventory/CodecMarkers.h"
#include "inventory/SystemInfo.h"
#include "settings/LangTexts.h"
#include "list/CsvField.h"
#include "list/FileListExport.h"
#include "list/ListCompare.h"

namespace mv {
namespace {

const std::string& StateText(bool disabled) { return LangText(disabled ? TextId::kDisabled : TextId::kEnabled); }

const std::string& Cell(const CodecRow& row, int column) {
  // Column 0 is the caption; columns 1..5 map to subItems 0..4.
  return column == 0 ? row.caption : row.subItems[static_cast<size_t>(column - 1)];
}

}  // namespace

CodecRow LVvcInsert() {
  const CodecInfo& c = CurrentCodec();
  CodecRow row;
  row.caption = GetText(c.id);
  row.subItems = {StateText(c.disabled != 0), std::string(GetText(c.name)), std::string(GetText(c.version)),
                  std::string(GetText(c.company)), std::string(GetText(c.fileName))};
  // This copies the raw value. CanDisable and CanEnable test for exactly 0 and 1, so any other
  // value offers neither action until SetState rewrites data.
  row.data = c.disabled;
  return row;
}

bool CodecRowMatches(const CodecRow& row, std::string_view filter) {
  if (filter.empty()) return true;
  // Only ASCII A..Z are folded. Other bytes, including the bytes of multibyte UTF-8 letters, must
  // match exactly.
  const auto lower = [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  const auto contains = [&](std::string_view text) {
    return std::search(text.begin(), text.end(), filter.begin(), filter.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
  };
  return contains(row.caption) || std::any_of(row.subItems.begin(), row.subItems.end(), contains);
}

int LVvcCompare(const CodecRow& a, const CodecRow& b, const CodecSortState& sort) {
  // This keeps a stored column that is out of range from indexing past the arrays; for example, 9
  // becomes 5.
  const int column = std::clamp(sort.sortColumn, 0, kCodecColumnCount - 1);
  const int result = CollateText(Cell(a, column), Cell(b, column));
  return sort.sortDescending[static_cast<size_t>(column)] ? -result : result;
}

void CodecList::Build(CodecKind kind) {
  rows_.clear();
  kind_ = kind;
  {
    const SystemInfo info;
    const int count = info.Count(kind);
    for (int i = 0; i < count; ++i) {
      // Entries for which Get returns non-zero get no row, so entry keeps the gathered index even
      // where the rows have gaps.
      if (info.Get(kind, i) != 0) continue;
      rows_.push_back(LVvcInsert());
      rows_.back().entry = i;
    }
  }
  // Video and audio codecs sort by Id; every other kind sorts by column 2, Name. Only that column
  // is forced ascending, and the other columns keep their stored directions.
  sort_.sortColumn = kind == CodecKind::Video || kind == CodecKind::Audio ? 0 : 2;
  sort_.sortDescending[static_cast<size_t>(sort_.sortColumn)] = false;
  Sort();
}

void CodecList::ColumnClick(int column) {
  if (column < 0 || column >= kCodecColumnCount) return;
  sort_.sortColumn = column;
  // Every flag starts false, so the first click on a column sorts it descending, and the next
  // click sorts it ascending.
  sort_.sortDescending[static_cast<size_t>(column)] = !sort_.sortDescending[static_cast<size_t>(column)];
  Sort();
}

void CodecList::Sort() {
  // A stable sort keeps the previous order among equal cells, so an earlier sort acts as a
  // secondary key.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [this](const CodecRow& a, const CodecRow& b) { return LVvcCompare(a, b, sort_) < 0; });
}

bool CodecList::Markable(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) && CanBeDisabled(kind_);
}

void CodecList::SetState(int row, bool disabled) {
  if (!Markable(row)) return;
  CodecRow& r = rows_[static_cast<size_t>(row)];
  // The inventory entry is found by the row's caption id, not by the row index, so sorting does
  // not affect which entry changes.
  r.subItems[0] = StateText(disabled);
  r.data = disabled ? 1 : 0;
  if (disabled)
    DisableCodecEntry(kind_, r.caption);
  else
    EnableCodecEntry(kind_, r.caption);
}

void CodecList::Disable(int row) { SetState(row, true); }

void CodecList::Enable(int row) { SetState(row, false); }

std::string CodecList::ExportText(std::string_view filter) const {
  std::string text;
  for (const CodecRow& row : rows_) {
    if (!CodecRowMatches(row, filter)) continue;
    text += CsvField(row.caption, false);
    // Each field goes through CsvField, and the fields are joined with ';'. A row always has five
    // subItems, so every line has six fields.
    for (const std::string& item : row.subItems) text += ";" + CsvField(item, false);
    text += "\r\n";
  }
  return text;
}

std::string CodecExportFileName(CodecKind kind) {
  // The text id is an offset from the video export name by the kind's integer value, so the
  // CodecKind values must follow the order of those four texts.
  return DefaultExportFileName(static_cast<TextId>(static_cast<int>(TextId::kVideoCodecsExportFileName) + static_cast<int>(kind)));
}

}  // namespace mv
