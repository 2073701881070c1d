/*
 * Writes and reads the program's desktop entry as text. FormatDesktopEntry escapes each string
 * value and list item and emits a fixed set of keys in one [Desktop Entry] group.
 * ParseDesktopEntry trims each line, keeps only the keys of that group, and undoes the escapes
 * through UnescapeValue and SplitList. ExecLine quotes the command by the Exec rules, and the
 * writer then escapes that result once more as a value.
 */
#include "sys/linux/DesktopEntry.h"

#include <algorithm>
#include <cstdint>

namespace mv::sys {
namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
// An X- prefixed key, the form the format leaves for extensions, holding keptDefaults as a list.
constexpr std::string_view kKeptDefaultsKey = "X-Morvelin-Kept-Defaults";

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Length of the UTF-8 sequence starting at text[i], 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form; the
  // longer overlongs are caught after decoding. For example, E0 80 80 decodes to 0, below 0x800,
  // and gives 0, and ED A0 80 decodes to 0xD800, a surrogate, and also gives 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  else return 0;
  // A sequence cut off by the end of the text counts as invalid instead of being read past the
  // end.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The escapes of string values; blanks at either end would be lost to the reader's trimming.
std::string EscapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Only the first and last characters become \s, so " a b " is written \sa b\s with the inner
      // space kept; a lone space is both first and last and becomes \s.
      case ' ': out += (i == 0 || i + 1 == value.size()) ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}

std::string EscapeListItem(std::string_view item) {
  std::string out;
  // Value escapes come first, then each ';' gets a backslash, so a;b is written a\;b and the ';'
  // the writer appends after each item stays a separator.
  for (const char c : EscapeValue(item)) {
    if (c == ';') out += '\\';
    out += c;
  }
  return out;
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\', out += value[i];  // list escapes ("\;") are resolved by the list split
    }
  }
  return out;
}

std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  std::string item;
  for (size_t i = 0; i < value.size(); ++i) {
    // An escaped ';' joins the item here, before UnescapeValue sees the item, and that call
    // handles the item's other escapes.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
      item += ';';
      ++i;
    } else if (value[i] == ';') {
      // Empty items are dropped, so a;;b; gives two items, a and b.
      if (!item.empty()) items.push_back(UnescapeValue(item));
      item.clear();
    } else {
      item += value[i];
    }
  }
  if (!item.empty()) items.push_back(UnescapeValue(item));
  return items;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Tab, LF and CR pass because EscapeValue writes them as \t, \n and \r; any other byte below 0x20,
// or DEL, makes the value unwritable.
bool IsWritableValue(std::string_view text) {
  for (const char c : text)
    if (IsControl(static_cast<unsigned char>(c)) && c != '\t' && c != '\n' && c != '\r') return false;
  return IsUtf8(text);
}

std::string ExecLine(std::string_view programPath) {
  if (programPath.empty() || !IsUtf8(programPath)) return {};
  // The characters the format reserves: a path with one of them must be quoted. Tools that split
  // the line on blanks without reading quotes (xdg-open outside a desktop is one) only run a plain
  // path, so a path that needs no quotes gets none.
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  bool reserved = false;
  for (const char c : programPath) {
    if (IsControl(static_cast<unsigned char>(c))) return {};
    reserved = reserved || kReserved.find(c) != std::string_view::npos;
  }
  std::string line;
  if (!reserved) {
    // Outside quotes "%%" stands for a per-cent sign.
    for (const char c : programPath) line += c == '%' ? std::string("%%") : std::string(1, c);
    return line + " %f";
  }
  line = "\"";
  for (const char c : programPath) {
    // Field codes, "%%" included, are undefined inside quotes, and desktops disagree on them there.
    if (c == '%') return {};
    // Inside double quotes these four characters keep a special meaning, so each gets a backslash:
    // /a b$c becomes "/a b\$c" %f.
    if (c == '"' || c == '`' || c == '$' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\" %f";
}

std::string FormatDesktopEntry(const DesktopEntry& entry) {
  std::string text(kGroup);
  // Exec is escaped as a value on top of its own quoting, so a backslash from ExecLine is written
  // as two, and UnescapeValue turns it back into one on reading.
  text += "\nType=Application\nName=" + EscapeValue(entry.name) + "\nExec=" + EscapeValue(entry.exec);
  if (!entry.icon.empty()) text += "\nIcon=" + EscapeValue(entry.icon);
  // The key is written even with no types, with an empty value.
  text += "\nMimeType=";
  for (const std::string& type : entry.mimeTypes) text += EscapeListItem(type) + ";";
  if (!entry.keptDefaults.empty()) {
    text += "\n" + std::string(kKeptDefaultsKey) + "=";
    for (const std::string& pair : entry.keptDefaults) text += EscapeListItem(pair) + ";";
  }
  text += "\nNoDisplay=true\nTerminal=false\n";
  return text;
}

std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text) {
  DesktopEntry entry;
  bool inGroup = false, seenGroup = false, hasName = false, hasExec = false;
  while (!text.empty()) {
    // On a last line without a newline, find gives npos; min turns that into the text's end, and
    // remove_prefix below then empties the text so the loop ends.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Only an exact [Desktop Entry] header opens the group; any other header closes it, so keys
      // of later groups are skipped.
      inGroup = line == kGroup;
      seenGroup = seenGroup || inGroup;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inGroup || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    // A repeated key overwrites the earlier value. Name and Exec only need to appear once each,
    // and may be empty.
    if (key == "Name") entry.name = UnescapeValue(value), hasName = true;
    else if (key == "Exec") entry.exec = UnescapeValue(value), hasExec = true;
    else if (key == "Icon") entry.icon = UnescapeValue(value);
    else if (key == "MimeType") entry.mimeTypes = SplitList(value);
    else if (key == kKeptDefaultsKey) entry.keptDefaults = SplitList(value);
  }
  if (!seenGroup || !hasName || !hasExec) return std::nullopt;
  return entry;
}

}  // namespace mv::sys
