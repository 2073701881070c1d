#pragma once
// The text of one list cell.
#include <string>

#include "core/MovieInfo.h"

namespace mv {

// The cell text of column type `type` for record m; empty for type 0 (its cells are the row
// captions) and for any value outside 1..37.
std::string GetColData(const MovieInfo& m, int type);

}  // namespace mv
