/*
 * Puts pairs of file rows in order for the list's sort. Column 0 compares captions by locale
 * collation. Any other column looks up its slot's catalogue type and compares cell texts either as
 * text or by their leading integers. LVCompare then flips the sign when the column is marked
 * descending. LeadingInteger clamps its value, so ThreeWay never sees an overflowed number.
 */
#include "list/ListCompare.h"

#include <cstring>
#include <string>

#include "list/ColumnCatalogue.h"

namespace mv {
namespace {

template <typename T>
int ThreeWay(T a, T b) {
  // Each comparison gives 0 or 1, so the result is always -1, 0 or 1; for example a=5, b=3 gives 1
  // - 0 = 1.
  return (a > b) - (a < b);
}

int CompareAscending(const FileRow& a, const FileRow& b, const ListSortState& sort,
                     const std::array<int32_t, kListColumnCount>& columnSlots) {
  const int column = sort.listSortColumn;
  if (column == 0) return CollateText(a.narrowCaption, b.narrowCaption);
  // An out-of-range column, or a slot whose type is unknown, makes every pair compare equal.
  if (column < 0 || column >= kListColumnCount || !IsColumnType(columnSlots[column])) return 0;
  // cells begins at list column 1, because column 0 is the caption, hence the offset of one.
  const std::string& cellA = a.cells[column - 1];
  const std::string& cellB = b.cells[column - 1];
  if (ColumnCatalogue()[columnSlots[column]].sortKind == 'A') return CollateText(cellA, cellB);
  // Compared rather than subtracted: the difference of two 32-bit numbers can overflow.
  return ThreeWay(LeadingInteger(cellA), LeadingInteger(cellB));
}

}  // namespace

// strcoll may return any negative or positive size; comparing it with 0 reduces it to -1, 0 or 1.
int CollateText(const std::string& a, const std::string& b) { return ThreeWay(std::strcoll(a.c_str(), b.c_str()), 0); }

int64_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) && text[i] != '\0') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{1} << 31;
  // Digits stop adding once the value passes 2^31, so it grows by at most one more digit and
  // cannot overflow 64 bits.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value <= kLimit) value = value * 10 + (text[i] - '0');
  // The result is clamped to the 32-bit range: "-3000000000" gives -2147483648 and "3000000000"
  // gives 2147483647.
  if (negative) return value > kLimit ? -kLimit : -value;
  return value >= kLimit ? kLimit - 1 : value;
}

int LVCompare(const FileRow& a, const FileRow& b, const ListSortState& sort,
              const std::array<int32_t, kListColumnCount>& columnSlots) {
  const int result = CompareAscending(a, b, sort, columnSlots);
  // The descending flag is read only for an in-range column; otherwise the ascending result
  // stands.
  const bool descending = sort.listSortColumn >= 0 && sort.listSortColumn < kListColumnCount &&
                          sort.listSortDescending[sort.listSortColumn];
  return descending ? -result : result;
}

}  // namespace mv
