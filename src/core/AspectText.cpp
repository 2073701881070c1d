/*
 * Names a width-to-height ratio given in hundredths: a ratio inside one of four ranges gets that
 * range's label, and any other ratio is printed as a decimal ratio to one.
 */
#include <cstdio>

#include "core/DeriveValues.h"
#include "text/TextField.h"

namespace mv {
namespace {

struct AspectRange {
  char text[8];
  uint16_t from;  // a ratio belongs to the range when from <= ratio < to
  uint16_t to;
};

// The ranges leave gaps: 129, 155 and 200 fall in none and print as "1.29:1", "1.55:1" and
// "2.00:1".
constexpr AspectRange kDefaultRanges[] = {
    {"5:4", 111, 129}, {"4:3", 130, 155}, {"16:9", 156, 200}, {"2.21:1", 201, 241}};

AspectRange ranges[] = {kDefaultRanges[0], kDefaultRanges[1], kDefaultRanges[2], kDefaultRanges[3]};

}  // namespace

std::string AspectText(uint16_t ratio100) {
  for (const AspectRange& r : ranges)
    if (r.from <= ratio100 && ratio100 < r.to) return std::string(GetText(r.text));
  char text[16];
  std::snprintf(text, sizeof text, "%u.%02u:1", unsigned(ratio100 / 100), unsigned(ratio100 % 100));
  return std::string(text).substr(0, 7);
}

void SetWidestAspectLabel(std::string_view text) { SetText(ranges[3].text, text); }

void ResetAspectLabelForTests() { ranges[3] = kDefaultRanges[3]; }

}  // namespace mv
