#pragma once
// The text of one list cell.
#include <string>

namespace mv {

// The cell text of column type `type` for the current record; empty for type 0 (its cells are the
// row captions) and for any value outside 1..37.
std::string GetColData(int type);

}  // namespace mv
