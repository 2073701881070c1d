#pragma once
// The six row icons of the file list, by the index the analysis chooses for a row:
// 0 nothing plays, 1 unknown (never chosen), 2 only the sound plays, 3 only the picture plays,
// 4 a sound-only file that plays, 5 everything plays.
#include <QIcon>
#include <vector>

namespace mv {

inline constexpr int kRowIconCount = 6;

// Drawn at 16 and 32 pixels.
std::vector<QIcon> DrawRowIcons();

}  // namespace mv
