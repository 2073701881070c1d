/*
 * Converts a MemoryRegistry to and from its sectioned text form. Writing walks AllKeys, emitting a
 * header of escaped path parts for each key and a ValueLine for each value. Reading goes line by
 * line: a good header creates its key and becomes the target of the value lines after it, so a
 * value line before any header fails. A bad line clears the registry, so a read either loads the
 * whole text or leaves nothing.
 */
#include "sys/RegistryText.h"

#include <cstdio>

namespace mv::sys {
namespace {

// Indexed by RegRoot's numeric value, so the order must stay LocalMachine, ClassesRoot,
// CurrentUser.
constexpr const char* kRootNames[] = {"HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER"};

// Upper-case %HH; hex holds the percent sign, two digits and NUL.
void AppendEscapedByte(std::string& out, unsigned char byte) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%%%02X", byte);
  out += hex;
}

std::string Escape(std::string_view text) {
  std::string out;
  // FromNative marks each byte that is not valid UTF-8 as a lone surrogate U+DC80..U+DCFF.
  const std::u16string wide = FromNative(text);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size();
    if (unit >= 0xDC80 && unit <= 0xDCFF) {
      // Subtracting 0xDC00 recovers the byte, e.g. an invalid 0xFF arrives as U+DCFF and is
      // written as %FF.
      AppendEscapedByte(out, static_cast<unsigned char>(unit - 0xDC00));
    } else if (unit < 0x20 || unit == 0x7F || unit == u'%' || unit == u'"') {
      AppendEscapedByte(out, static_cast<unsigned char>(unit));
    } else {
      // A high surrogate is converted together with the unit after it, so the pair becomes one
      // 4-byte UTF-8 character.
      out += ToNative(std::u16string_view(wide).substr(i, pair ? 2 : 1));
      if (pair) ++i;
    }
  }
  return out;
}

// Lower-case and comma-separated, e.g. bytes 01 00 FF give "01,00,ff"; no bytes give an empty
// string.
std::string HexBytes(const std::vector<uint8_t>& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", data[i]);
    out += i ? "," : "";
    out += hex;
  }
  return out;
}

std::string ValueLine(const std::string& name, const RegValue& value) {
  std::string line = name.empty() ? "@" : "\"" + Escape(name) + "\"";
  if (value.type == RegType::Sz) {
    // The last byte, the terminator RegValue::String stores, is left out.
    line += "=sz:\"" + Escape(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1)) + "\"";
  } else if (value.type == RegType::Dword && value.data.size() == 4) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(value.data[0] | value.data[1] << 8 | value.data[2] << 16 | value.data[3] << 24));
    line += std::string("=dword:") + hex;
  } else {
    line += "=hex:" + HexBytes(value.data);
  }
  return line + "\n";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads text up to `end` (or the end of the line), undoing %HH; false on a broken escape.
bool Unescape(std::string_view text, size_t& i, char end, std::string& out) {
  while (i < text.size() && text[i] != end) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // Both digits must be present and be hex.
    if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0) return false;
    out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
    i += 3;
  }
  return true;
}

// On success i is past the closing quote; a line ending before that quote fails.
bool QuotedText(std::string_view line, size_t& i, std::string& out) {
  if (i >= line.size() || line[i] != '"') return false;
  ++i;
  if (!Unescape(line, i, '"', out) || i >= line.size()) return false;
  ++i;  // the closing quote
  return true;
}

// The caller has checked that line starts with "[" and ends with "]". The root name must match
// exactly, case included.
bool ReadHeader(std::string_view line, MemoryRegistry& registry, RegRoot& root, std::string& key) {
  const std::string_view inner = line.substr(1, line.size() - 2);
  const size_t slash = inner.find('\\');
  const std::string_view rootName = inner.substr(0, slash);
  int found = -1;
  for (int r = 0; r < 3; ++r)
    if (rootName == kRootNames[r]) found = r;
  if (found < 0) return false;
  root = static_cast<RegRoot>(found);
  key.clear();
  // A bare root leaves key empty; roots exist already, so nothing is created.
  if (slash == std::string_view::npos) return true;
  size_t i = slash + 1;
  std::string plain;
  // The whole path is unescaped at once; a NUL from %00 is refused.
  if (!Unescape(inner, i, '\0', plain) || plain.find('\0') != std::string::npos) return false;
  key = plain;
  // The key is created here, so a section with no values still yields its key, as the writer
  // intends.
  return SplitKeyPath(key).has_value() && registry.CreateKey(root, key);
}

bool ReadValue(std::string_view line, RegValue& value, std::string& name) {
  size_t i = 0;
  if (line.substr(0, 1) == "@") {
    i = 1;
  } else if (!QuotedText(line, i, name) || name.empty()) {
    return false;
  }
  const std::string_view rest = line.substr(i);
  if (rest.substr(0, 4) == "=sz:") {
    size_t j = i + 4;
    std::string text;
    // Nothing may follow the closing quote.
    if (!QuotedText(line, j, text) || j != line.size()) return false;
    value = RegValue::String(text);
    return true;
  }
  if (rest.substr(0, 7) == "=dword:") {
    const std::string_view digits = rest.substr(7);
    // Exactly eight digits as written, e.g. "0000000a" gives 10.
    if (digits.size() != 8) return false;
    uint32_t number = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) return false;
      number = number * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    value = RegValue::Dword(number);
    return true;
  }
  if (rest.substr(0, 5) == "=hex:") {
    std::vector<uint8_t> bytes;
    std::string_view digits = rest.substr(5);
    while (!digits.empty()) {
      // Pairs of hex digits with single commas between them and none at the end; "=hex:" alone
      // gives an empty value.
      if (digits.size() < 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0) return false;
      bytes.push_back(static_cast<uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1])));
      digits.remove_prefix(2);
      if (!digits.empty()) {
        if (digits[0] != ',' || digits.size() == 1) return false;
        digits.remove_prefix(1);
      }
    }
    value = RegValue::Binary(std::move(bytes));
    return true;
  }
  return false;
}

}  // namespace

std::string WriteRegistryText(const MemoryRegistry& registry) {
  std::string out = "; Morvelin settings. Written by the program: edit only while it is not running.\n";
  for (const auto& key : registry.AllKeys()) {
    // The roots always exist: one is written only for its values. Every other key is written, even
    // an empty one, so that it is there again when the file is read.
    if (key.path.empty() && key.values->empty()) continue;
    out += "\n[" + std::string(kRootNames[static_cast<int>(key.root)]);
    const auto parts = SplitKeyPath(key.path);
    // Parts are escaped one at a time; a path that will not split writes only the root.
    for (const std::string& part : parts.value_or(std::vector<std::string>{})) out += "\\" + Escape(part);
    out += "]\n";
    for (const auto& [name, value] : *key.values) out += ValueLine(name, value);
  }
  return out;
}

bool ReadRegistryText(std::string_view text, MemoryRegistry& registry, std::string* problem) {
  // Cleared first, so no earlier content mixes with the text's.
  registry.Clear();
  bool inKey = false;
  RegRoot root = RegRoot::LocalMachine;
  std::string key;
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without "\n" is read too.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;

    bool good;
    const char* what;
    if (line.front() == '[') {
      what = "a key header";
      good = line.size() >= 2 && line.back() == ']' && ReadHeader(line, registry, root, key);
      inKey = good;
    } else {
      what = "a value";
      RegValue value;
      std::string name;
      good = inKey && ReadValue(line, value, name) && registry.SetValue(root, key, name, value);
    }
    if (!good) {
      if (problem) *problem = "line " + std::to_string(lineNumber) + " is not " + what + " this program writes";
      registry.Clear();
      return false;
    }
  }
  return true;
}

}  // namespace mv::sys
