#include "readers/Utf16Text.h"

#include "sys/WidePath.h"

namespace mv {
namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string Utf16LeToUtf8(ByteView bytes) {
  std::u16string units;
  for (size_t at = 0; bytes.Holds(at, 2); at += 2) {
    const char16_t u = bytes.Le16(at);
    if (u == 0) break;
    units += u;
  }
  // Only well-formed pairs stay surrogates: the path encoder would turn stray ones into raw bytes.
  for (size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      units[i] = u'\uFFFD';
    }
  }
  return sys::ToNative(units);
}

}  // namespace mv
