#pragma once
// GUIDs as the 16 bytes a file stores them in: Data1 (4 bytes), Data2 and Data3 (2 bytes each)
// little-endian, then the 8 bytes of Data4 as they are. Constants are written in the usual brace
// form and turned into stored bytes at compile time; a malformed string does not compile.
#include <array>
#include <cstdint>

#include "core/ByteView.h"

namespace mv {

using Guid = std::array<uint8_t, 16>;

namespace guid_detail {

consteval uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  throw "not a hexadecimal digit";  // not a constant expression: the build stops here
}

consteval uint8_t HexByte(const char* text, int at) {
  return static_cast<uint8_t>(HexDigit(text[at]) << 4 | HexDigit(text[at + 1]));
}

}  // namespace guid_detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" -> stored bytes.
consteval Guid GuidFromString(const char (&text)[39]) {
  using guid_detail::HexByte;
  if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}')
    throw "not a brace GUID string";
  // Character positions of each stored byte: Data1..Data3 byte-swapped, Data4 in order.
  constexpr int kAt[16] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
  Guid g{};
  for (int i = 0; i < 16; ++i) g[i] = HexByte(text, kAt[i]);
  return g;
}

// True when the 16 bytes at offset are g.
inline bool GuidAt(ByteView bytes, size_t offset, const Guid& g) {
  if (!bytes.Holds(offset, g.size())) return false;
  for (size_t i = 0; i < g.size(); ++i)
    if (bytes.data()[offset + i] != g[i]) return false;
  return true;
}

}  // namespace mv
