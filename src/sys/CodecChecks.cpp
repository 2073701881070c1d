/*
 * Converts a FourCC between text and a 32-bit code, one byte per character, first character
 * lowest.
 */
#include "sys/CodecChecks.h"

namespace mv::sys {

uint32_t FourCCFromText(std::string_view text) {
  uint32_t code = 0;
  // Byte i fills bits 8i to 8i+7, so "AB" gives 0x4241; bytes past the fourth are ignored.
  for (size_t i = 0; i < 4 && i < text.size(); ++i) code |= uint32_t(static_cast<unsigned char>(text[i])) << (8 * i);
  return code;
}

std::string FourCCToText(uint32_t code) {
  std::string text;
  // Always four characters, zero bytes included, so 0x41 gives "A" followed by three NULs.
  for (int shift = 0; shift < 32; shift += 8) text += static_cast<char>((code >> shift) & 0xFF);
  return text;
}

}  // namespace mv::sys
