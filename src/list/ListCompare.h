#pragma once
// The order of the file list's rows.
#include <array>
#include <cstdint>
#include <string_view>

#include "settings/Settings.h"
#include "list/FileRow.h"

namespace mv {

struct ListSortState {
  int listSortColumn = 0;  // the list column the rows are sorted by
  std::array<bool, kListColumnCount> listSortDescending{};  // per list column
};

// Negative, zero or positive as row a comes before, with or after row b: captions for column 0, else
// the cell texts of the sorted column, as text ('A' types) or by their leading integers ('N' types);
// reversed when that column sorts descending. A column without a type leaves all rows equal.
int LVCompare(const FileRow& a, const FileRow& b, const ListSortState& sort,
              const std::array<int32_t, kListColumnCount>& columnSlots);

// Text order of the user's locale (LC_COLLATE), case-sensitive.
int CollateText(const std::string& a, const std::string& b);

// The integer a cell text begins with: blanks skipped, an optional sign, the digits up to the first
// other character; 0 when there are none. Held to the 32-bit range.
int64_t LeadingInteger(std::string_view text);

}  // namespace mv
