#pragma once
// Writing and reading the fixed-capacity text fields of the records.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace mv {

// The longest prefix of text that fits in maxBytes without splitting a UTF-8 character.
size_t Utf8CutLength(std::string_view text, size_t maxBytes);

// Copies text into a field of N bytes: at most N - 1 bytes, then NUL.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  const size_t n = Utf8CutLength(text, N - 1);
  if (n != 0) std::memcpy(field, text.data(), n);  // an empty view may have no data at all
  field[n] = '\0';
}

// The text of a field (stops at the first NUL, never reads past the field).
template <size_t N>
std::string_view GetText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

}  // namespace mv
