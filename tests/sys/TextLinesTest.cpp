#include "sys/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace mv::sys {
namespace {

std::vector<std::string> Lines(const test::TempDir& dir, const std::string& bytes) {
  std::vector<std::string> lines;
  std::string reason;
  EXPECT_TRUE(ReadTextLines(test::Wide(dir.Write("t.txt", bytes)), [&](std::string_view l) { lines.emplace_back(l); },
                            &reason))
      << reason;
  return lines;
}

TEST(ReadTextLines, SplitsOnEitherLineEndAcrossReadChunks) {
  test::TempDir dir;
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines(dir, "a\r\nb\n\nc"), (V{"a", "b", "", "c"}));
  EXPECT_EQ(Lines(dir, ""), V{});
  EXPECT_EQ(Lines(dir, "only\r"), V{"only"});
  // A line longer than one read (a file is read in chunks of up to 4 MiB), and lines that straddle
  // the read boundary.
  const std::string big(5 << 20, 'x');
  EXPECT_EQ(Lines(dir, "first\n" + big + "\nlast\n"), (V{"first", big, "last"}));

  std::string reason;
  EXPECT_FALSE(ReadTextLines(test::Wide(dir.path() / "missing"), [](std::string_view) {}, &reason));
  EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace mv::sys
