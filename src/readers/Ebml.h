#pragma once
// EBML, the binary layout of Matroska and WebM: elements of a variable-length ID, a variable-length
// size and a body, nested. Parsed from bounded windows; a malformed header ends the walk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ByteView.h"

namespace mv {

struct EbmlElement {
  uint32_t id = 0;          // with its length marker bits, as the format's tables write it (0x1A45DFA3)
  uint64_t size = 0;        // the body's size; meaningless when unknownSize
  bool unknownSize = false; // all size bits set: the element runs to its parent's end (live streams)
  size_t headerBytes = 0;   // bytes of the ID and size
};

// The element header at offset in bytes; false when it is malformed or does not fit.
bool ReadEbmlHeader(ByteView bytes, size_t offset, EbmlElement& element);

// Body readers: an unsigned integer (up to 8 bytes), a float (4 or 8 bytes; 0 otherwise), a text.
uint64_t EbmlUnsigned(ByteView body);
double EbmlFloat(ByteView body);
std::string_view EbmlText(ByteView body);

// Walks the children of a master element's body: for each child whose body lies wholly inside,
// calls visit(element, body). An unknown-size or overlong child ends the walk after visiting what
// lies inside (an unknown-size child is visited with the rest of the body).
template <typename Visit>
void ForEachEbmlChild(ByteView body, Visit&& visit) {
  size_t at = 0;
  EbmlElement e;
  while (ReadEbmlHeader(body, at, e)) {
    const size_t bodyAt = at + e.headerBytes;
    if (e.unknownSize || !body.Holds(bodyAt, e.size)) {
      visit(e, body.From(bodyAt));
      return;
    }
    visit(e, body.Sub(bodyAt, static_cast<size_t>(e.size)));
    at = bodyAt + static_cast<size_t>(e.size);
  }
}

}  // namespace mv
