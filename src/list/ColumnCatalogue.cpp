/*
 * Holds the single table of column types, built during static initialisation from a constexpr list
 * of default widths and sort kinds indexed by type id. Names start empty; the name loading fills
 * them through the non-const reference that ColumnCatalogue returns, and ResetColumnNamesForTests
 * empties them again. A new type needs a kLayouts entry appended at the same index as its id.
 */
#include "list/ColumnCatalogue.h"

namespace mv {
namespace {

struct Layout {
  int32_t width;
  char sortKind;
};

// Widths and sort kinds by type id.
constexpr Layout kLayouts[kColumnTypeCount] = {
    {260, 'A'},                                                                 // 0 file name
    {60, 'A'},  {120, 'A'}, {90, 'A'},  {60, 'N'},  {60, 'N'},  {60, 'N'},     // 1..6 video
    {60, 'N'},  {60, 'A'},  {80, 'A'},  {60, 'N'},                             // 7..10
    {70, 'N'},  {60, 'N'},                                                     // 11, 12 audio totals
    {70, 'A'},  {120, 'A'}, {90, 'A'},  {60, 'A'},  {60, 'N'},  {60, 'N'},     // 13..18 first audio
    {60, 'N'},  {60, 'N'},  {60, 'N'},                                         // 19..21
    {70, 'A'},  {120, 'A'}, {90, 'A'},  {60, 'A'},  {60, 'N'},  {60, 'N'},     // 22..27 second audio
    {60, 'N'},  {60, 'N'},  {60, 'N'},                                         // 28..30
    {60, 'A'},  {80, 'N'},  {80, 'N'},  {60, 'N'},  {60, 'A'},  {10, 'A'},     // 31..36 file
    {110, 'A'},                                                                // 37 info text
    {90, 'A'},  {90, 'A'},  {50, 'A'},                                         // 38..40 streams
};

// The id is the loop index, so catalogue[t].id == t for every t, which lets callers use an id
// directly as the index.
std::array<ColumnType, kColumnTypeCount> MakeCatalogue() {
  std::array<ColumnType, kColumnTypeCount> catalogue;
  for (int i = 0; i < kColumnTypeCount; ++i)
    catalogue[i] = {static_cast<uint8_t>(i), std::string(), kLayouts[i].width, kLayouts[i].sortKind};
  return catalogue;
}

// This one instance is shared: every caller of ColumnCatalogue reads and writes the same names,
// widths and sort kinds.
std::array<ColumnType, kColumnTypeCount> catalogue = MakeCatalogue();

}  // namespace

std::array<ColumnType, kColumnTypeCount>& ColumnCatalogue() { return catalogue; }

// Only the names are cleared; widths, sort kinds and ids keep their built values.
void ResetColumnNamesForTests() {
  for (ColumnType& type : catalogue) type.name.clear();
}

}  // namespace mv
