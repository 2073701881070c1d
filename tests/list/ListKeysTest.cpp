#include "list/ListKeys.h"

#include <gtest/gtest.h>

#include "text/TextField.h"

namespace mv {
namespace {

TEST(ListKeys, CtrlLettersCopyTheRowsNames) {
  FileRow row;
  row.path = u"/media/f\u00E9te.avi";
  row.caption = u"f\u00E9te.avi";  // hide path: Ctrl+F still copies the whole path
  row.record = std::make_unique<MovieInfo>();
  SetText(row.record->videoCodecName, "Xvid");
  SetText(row.record->audio[0].codecName, "MP3");

  EXPECT_EQ(ShortcutText(*ShortcutForLetter('F'), row), "/media/f\xC3\xA9te.avi");
  EXPECT_EQ(ShortcutText(*ShortcutForLetter('V'), row), "Xvid");
  EXPECT_EQ(ShortcutText(*ShortcutForLetter('A'), row), "MP3");
  EXPECT_FALSE(ShortcutForLetter('C'));
  EXPECT_FALSE(ShortcutForLetter('f'));
}

TEST(ListKeys, SelectionAfterDelete) {
  const struct {
    int deleted, rowsLeft, selected;
  } cases[] = {
      {0, 2, 0},   // the next row moves up into the place
      {1, 2, 1},
      {2, 2, 1},   // the last row went: the new last row
      {0, 0, -1},  // the only row went
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowToSelectAfterDelete(c.deleted, c.rowsLeft), c.selected) << c.deleted << " of " << c.rowsLeft + 1;
}

}  // namespace
}  // namespace mv
