#include "text/TextField.h"

namespace mv {

size_t Utf8CutLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Walk back over continuation bytes to the lead byte of the character at the cut.
  size_t lead = maxBytes;
  while (lead > 0 && maxBytes - lead < 3 && (byte(lead) & 0xC0) == 0x80) --lead;
  const unsigned char b = byte(lead);
  const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  // Cut before the character only when it really is one that the cut would split.
  if (length > 1 && lead < maxBytes && lead + length > maxBytes) return lead;
  return maxBytes;
}

}  // namespace mv
