/*
 * Decodes EBML element headers and scalar bodies from a byte view. ReadEbmlHeader reads the ID and
 * the size as variable-length numbers whose length comes from the first byte's leading zeros. The
 * body readers then take a body slice as a big-endian unsigned number, an IEEE float or a text cut
 * at its first NUL.
 */
#include "readers/Ebml.h"

#include <bit>
#include <cstring>

namespace mv {
namespace {

// The length of a variable-length number from its first byte's leading zeros; 0 when invalid.
size_t VintLength(uint8_t first, size_t maxLength) {
  if (first == 0) return 0;
  // The first set bit marks the length: 0x1A has three leading zeros, so the number is 4 bytes
  // long; 0x81 gives 1.
  const size_t length = static_cast<size_t>(std::countl_zero(first)) + 1;
  return length <= maxLength ? length : 0;
}

// The n bytes from offset as a big-endian number (n <= 8, inside the view).
uint64_t BigEndian(ByteView bytes, size_t offset, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | bytes.U8(offset + i);
  return v;
}

}  // namespace

bool ReadEbmlHeader(ByteView bytes, size_t offset, EbmlElement& element) {
  const size_t idLength = VintLength(bytes.U8(offset), 4);
  if (idLength == 0 || !bytes.Holds(offset, idLength)) return false;
  element.id = static_cast<uint32_t>(BigEndian(bytes, offset, idLength));
  const size_t sizeAt = offset + idLength;
  const uint8_t first = bytes.U8(sizeAt);
  const size_t sizeLength = VintLength(first, 8);
  if (sizeLength == 0 || !bytes.Holds(sizeAt, sizeLength)) return false;
  // The length marker is masked off the size's first byte: with sizeLength 2 the mask is 0x3F, so
  // 0x40 0x05 gives size 5.
  uint64_t size = first & (0xFFu >> sizeLength);
  // 0xFF alone gives size 0x7F with allOnes set, which marks an unknown size.
  bool allOnes = size == (0xFFu >> sizeLength);
  for (size_t i = 1; i < sizeLength; ++i) {
    const uint8_t b = bytes.U8(sizeAt + i);
    size = (size << 8) | b;
    allOnes = allOnes && b == 0xFF;
  }
  element.size = size;
  element.unknownSize = allOnes;
  element.headerBytes = idLength + sizeLength;
  return true;
}

// A body longer than 8 bytes gives 0, and an empty body also gives 0.
uint64_t EbmlUnsigned(ByteView body) { return body.size() <= 8 ? BigEndian(body, 0, body.size()) : 0; }

double EbmlFloat(ByteView body) {
  if (body.size() == 4) {
    const uint32_t bits = body.Be32(0);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  if (body.size() == 8) {
    const uint64_t bits = body.Be64(0);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  return 0;
}

std::string_view EbmlText(ByteView body) {
  std::string_view text = body.Text(0, body.size());
  return text.substr(0, text.find('\0'));
}

}  // namespace mv
