#include "window/WindowPlacement.h"

#include <algorithm>

namespace mv {
namespace {

// Overlap of two spans [a, a + aLength) and [b, b + bLength); 64-bit, as stored bounds may be any
// 32-bit numbers.
int64_t Overlap(int64_t a, int64_t aLength, int64_t b, int64_t bLength) {
  return std::max<int64_t>(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

// The size within [minimum, available] (the minimum wins on a screen smaller than it) and the
// start moved so the span lies inside the screen's span, or starts with it when it is wider.
void FitSpan(int32_t& start, int32_t& length, int32_t screenStart, int32_t screenLength, int32_t minimum) {
  length = std::max(minimum, std::min(length, screenLength));
  const int64_t last = std::max<int64_t>(screenStart, int64_t{screenStart} + screenLength - length);
  start = static_cast<int32_t>(std::clamp<int64_t>(start, screenStart, last));
}

}  // namespace

WindowBounds FitWindowBounds(const WindowBounds& stored, const std::vector<ScreenArea>& screens, int32_t minWidth,
                             int32_t minHeight) {
  if (screens.empty()) return WindowBounds{};
  const int64_t width = std::max(stored.width, minWidth);
  const int64_t height = std::max(stored.height, minHeight);
  const ScreenArea* best = &screens.front();
  int64_t bestOverlap = 0;
  for (const ScreenArea& screen : screens) {
    const int64_t overlap = Overlap(stored.left, width, screen.left, screen.width) *
                            Overlap(stored.top, height, screen.top, screen.height);
    if (overlap > bestOverlap) {
      best = &screen;
      bestOverlap = overlap;
    }
  }
  WindowBounds fitted = stored;
  FitSpan(fitted.left, fitted.width, best->left, best->width, minWidth);
  FitSpan(fitted.top, fitted.height, best->top, best->height, minHeight);
  return fitted;
}

}  // namespace mv
