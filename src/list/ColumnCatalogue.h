#pragma once
// The 41 column types the file list can show: type 0 is the file name (the row caption), types 1..37
// are texts formatted from the row's record, types 38..40 from its stream list. A type's number is
// what the settings store for a column, so types are only ever added at the end.
#include <array>
#include <cstdint>
#include <string>

namespace mv {

inline constexpr int kColumnTypeCount = 41;
// The first type whose cells come from the row's stream list: audio languages, subtitles, HDR.
inline constexpr int kFirstStreamColumnType = 38;

struct ColumnType {
  uint8_t id;        // equal to the row's index in the catalogue
  std::string name;  // from the language file's column names; empty until one is loaded
  int32_t width;     // default width of a list column of this type, pixels
  char sortKind;     // 'A': compare the cell texts; 'N': compare their leading integers
};

std::array<ColumnType, kColumnTypeCount>& ColumnCatalogue();

// True when a slot value names a column type; -1 (and anything else) means an empty column.
inline bool IsColumnType(int32_t type) { return type >= 0 && type < kColumnTypeCount; }

// Empties the names again (tests).
void ResetColumnNamesForTests();

}  // namespace mv
