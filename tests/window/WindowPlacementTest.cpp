/*
 * Tests FitWindowBounds, which moves stored window bounds onto the screen they overlap most and
 * keeps them within that screen and above a minimum size. Bounds that overlap no screen go to the
 * first screen, and no screens give all-zero bounds.
 */
#include "window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <climits>

namespace mv {

// Lets gtest print WindowBounds in failure messages; it sits in namespace mv so argument-dependent
// lookup finds it.
void PrintTo(const WindowBounds& b, std::ostream* out) {
  *out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

namespace {

TEST(WindowPlacement, StoredBoundsAreFittedToTheScreenTheyOverlapMost) {
  const std::vector<ScreenArea> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    WindowBounds stored;
    WindowBounds fitted;
  } cases[] = {
      {"on the first screen", {192, 114, 649, 412}, {192, 114, 649, 412}},
      {"mostly on the second", {1800, 100, 700, 400}, {1920, 100, 700, 400}},
      {"every number at its largest", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1920, 1050}},
      {"every number at its smallest", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {0, 0, 632, 220}},
      {"off every screen", {-5000, 9000, 800, 600}, {0, 450, 800, 600}},
      {"larger than its screen", {2000, 10, 3000, 3000}, {1920, 0, 1280, 1024}},
      {"below the smallest size", {100, 100, 10, 10}, {100, 100, 632, 220}},
  };
  // Example: the second case spans 1800 to 2500, overlapping the first screen by 120 and the
  // second by 580, so it moves to left 1920. The off-screen case keeps its size and gets top 1050
  // - 600 = 450.
  for (const Case& c : cases) EXPECT_EQ(FitWindowBounds(c.stored, screens, 632, 220), c.fitted) << c.what;

  // A screen smaller than the smallest size: the smallest size, at the screen's corner.
  EXPECT_EQ(FitWindowBounds({50, 50, 900, 900}, {{0, 0, 600, 200}}, 632, 220), (WindowBounds{0, 0, 632, 220}));
  EXPECT_EQ(FitWindowBounds({50, 50, 900, 900}, {}, 632, 220), WindowBounds{});
}

}  // namespace
}  // namespace mv
