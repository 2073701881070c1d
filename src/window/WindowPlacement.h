#pragma once
// Where the main window goes at start-up: the stored bounds, made to fit the screens there are now.
#include <cstdint>
#include <vector>

#include "settings/Settings.h"

namespace mv {

// A screen's area for windows, in the desktop's coordinates.
struct ScreenArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The stored bounds on the screen they overlap most (the first screen when they overlap none): at
// least minWidth x minHeight and at most that screen's size, moved inside it. Any stored number is
// taken, however large or negative. Without screens, the designed bounds.
WindowBounds FitWindowBounds(const WindowBounds& stored, const std::vector<ScreenArea>& screens, int32_t minWidth,
                             int32_t minHeight);

}  // namespace mv
