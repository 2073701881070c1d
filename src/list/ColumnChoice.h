#pragma once
// The column boxes of the Options dialog: one item per column type 1..40, item k standing for type
// k + 1, in texts that replace a name's group letter with its group word.
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

inline constexpr int kColumnBoxCount = 8;  // list columns 2 to 9, slots 1 to 8

// The item text of column type `type` (1..40) from its catalogue name: a name whose second character
// is '.' shows as the group word (language text 43 for 'V', 44 for 'A', 45 for any other letter), a
// blank and the name from its 4th character (types 1..12, 31..40) or its 3rd (13..30); another name
// shows as it is.
std::string ColumnChoiceText(int type);
// The 40 item texts, in box order.
std::vector<std::string> ColumnChoiceItems();

// The item a box selects for a slot, -1 for none (an empty slot, or a type the boxes do not offer).
int ItemOfSlot(int32_t slot);
// The slot a box's selection gives: its type, or -1 when no item is selected.
int32_t SlotOfItem(int item);

}  // namespace mv
