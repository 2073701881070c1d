/*
 * Converts between UTF-16 path text and file-system bytes so that any byte string survives a round
 * trip. FromNative decodes each valid UTF-8 sequence to UTF-16 and turns every byte outside one
 * into the lone surrogate U+DC00 plus that byte. ToNative encodes back to UTF-8 and turns
 * U+DC80..U+DCFF into their raw bytes again.
 */
#include "sys/WidePath.h"

namespace mv::sys {
namespace {

// Picks 1 to 4 bytes by range; for example U+00E9 gives 0xC3 0xA9, since 0xE9 >> 6 is 3 and 0xE9 &
// 0x3F is 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above U+FFFF a surrogate pair is made: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D
// (0xF600 >> 10 is 0x3D) and 0xDE00 (0xF600 & 0x3FF is 0x200).
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t ValidSequenceLength(std::string_view s, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  size_t len;
  char32_t min;
  if (b0 < 0x80) { cp = b0; return 1; }
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else return 0;
  // A sequence cut off by the end of the text is invalid, so only its lead byte is escaped and
  // decoding goes on with the next byte.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms (C0 80 gives 0, below the minimum 0x80), values past U+10FFFF and encoded
  // surrogates are refused, so valid input can never decode into the escape range U+DC80..U+DCFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string ToNative(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t u = wide[i];
    // Only a high surrogate followed by a low one is combined into a single code point; a high
    // surrogate without its partner is encoded on its own.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(wide[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      // U+DC80..U+DCFF minus 0xDC00 gives back the original byte 0x80..0xFF.
      out += static_cast<char>(u - 0xDC00);  // an escaped raw byte
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

WidePath FromNative(std::string_view bytes) {
  WidePath out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const size_t len = ValidSequenceLength(bytes, i, cp);
    if (len == 0) {
      // Only bytes 0x80..0xFF can reach this branch, because every ASCII byte is a valid sequence
      // of length 1; byte 0xFF becomes U+DCFF.
      out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      AppendUtf16(out, cp);
      i += len;
    }
  }
  return out;
}

}  // namespace mv::sys
