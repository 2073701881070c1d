/*
 * Expands printf-style placeholders, pairing each with the next argument in order and passing only
 * well-formed, type-matching ones to snprintf through FormatOne. Any other placeholder is copied
 * as written but still consumes its argument, so later placeholders keep their positions.
 */
#include "settings/TextFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace mv {
namespace {

constexpr int kMaxWidth = 4096;

// Reads a decimal count at format[i]; false when it is larger than kMaxWidth.
bool ReadCount(std::string_view format, size_t& i, int& value) {
  value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = value * 10 + (format[i] - '0');
    // Stopping as soon as the value passes 4096 keeps the count from overflowing int, however many
    // digits follow.
    if (value > kMaxWidth) return false;
    ++i;
  }
  return true;
}

std::string FormatOne(const std::string& head, const FormatArg& arg, char conversion) {
  // head is "%" + flags + width + precision; the length modifier is chosen here.
  std::string full = head;
  int needed;
  // The buffer is sized for a number padded up to 4096 characters by width and by precision; the
  // text branch measures its output first and resizes the buffer.
  std::vector<char> buffer(2 * kMaxWidth + 64);
  if (conversion == 's') {
    const std::string text(arg.Text());
    full += 's';
    needed = std::snprintf(nullptr, 0, full.c_str(), text.c_str());
    buffer.resize(static_cast<size_t>(needed > 0 ? needed : 0) + 1);
    std::snprintf(buffer.data(), buffer.size(), full.c_str(), text.c_str());
  } else if (conversion == 'c') {
    full += 'c';
    // %c receives the low byte of the number, passed as an int as printf's rules require.
    needed = std::snprintf(buffer.data(), buffer.size(), full.c_str(), static_cast<int>(static_cast<unsigned char>(arg.Number())));
  } else if (conversion == 'd' || conversion == 'i') {
    full += "lld";
    needed = std::snprintf(buffer.data(), buffer.size(), full.c_str(), static_cast<long long>(arg.Number()));
  } else {
    // %u %x %X take the value as the unsigned 32-bit number the program's fields are.
    full += conversion;
    // The length modifier goes before the conversion, so "%08" with 'x' becomes "%08llx".
    full.insert(full.size() - 1, "ll");
    const auto value = static_cast<unsigned long long>(static_cast<uint32_t>(arg.Number()));
    needed = std::snprintf(buffer.data(), buffer.size(), full.c_str(), value);
  }
  if (needed < 0) return {};
  // strlen is used rather than needed, so the result stops at the first NUL: %c of 0 yields an
  // empty text.
  return std::string(buffer.data(), std::strlen(buffer.data()));
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 32);
  auto next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    const char ch = format[i];
    if (ch != '%') {
      out += ch;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    const size_t start = i++;
    std::string conversionSpec = "%";
    while (i < format.size() && std::strchr("-+ #0", format[i])) conversionSpec += format[i++];
    int width = 0, precision = 0;
    const size_t widthStart = i;
    bool sane = ReadCount(format, i, width);
    conversionSpec.append(format.substr(widthStart, i - widthStart));
    if (sane && i < format.size() && format[i] == '.') {
      const size_t precisionStart = i++;
      sane = ReadCount(format, i, precision);
      conversionSpec.append(format.substr(precisionStart, i - precisionStart));
    }
    while (sane && i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
    // Length modifiers written in the format were skipped above; FormatOne chooses its own from
    // this conversion.
    const char conversion = i < format.size() ? format[i] : '\0';
    const bool known = conversion != '\0' && std::strchr("sdiuxXc", conversion);
    if (known) ++i;
    // Every placeholder takes its positional argument, fitting or not.
    const FormatArg* arg = next != args.end() ? &*next++ : nullptr;
    // Example: "%s" with a number argument, or "%d" with a text argument, does not fit and is
    // copied literally.
    const bool fits = sane && known && arg && (conversion == 's') == arg->IsText();
    if (fits) {
      out += FormatOne(conversionSpec, *arg, conversion);
    } else {
      // Example: "%q" is copied as "%q" and its argument is consumed; a trailing lone "%" is
      // copied as "%".
      if (!known && conversion != '\0' && sane) ++i;  // show the unknown conversion character too
      out.append(format.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace mv
