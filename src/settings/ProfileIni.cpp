/*
 * Reads an ini file line by line and collects the key and value pairs of every block whose header
 * matches the wanted section. Integer lookups are then answered over those pairs. Names compare by
 * ASCII case only, and lookups scan in file order, so the first matching key is used.
 */
#include "settings/ProfileIni.h"

#include "sys/TextLines.h"

namespace mv {
namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

IniSection IniSection::Read(const std::string& path, std::string_view section) {
  IniSection result;
  bool inSection = false;
  bool firstLine = true;
  sys::ReadTextLines(
      sys::FromNative(path),
      [&](std::string_view line) {
        // The byte-order mark is stripped from the first line only, so a first header or key still
        // matches.
        if (firstLine && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // UTF-8 mark
        firstLine = false;
        line = Trim(line);
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
          const size_t close = line.find(']');
          // A header without "]" leaves no section open, so the keys after it are dropped until
          // the next valid header.
          inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
          return;
        }
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) return;
        std::string_view value = Trim(line.substr(eq + 1));
        // One pair of matching outer quotes is removed: "'5'" gives 5, while a lone or mismatched
        // quote stays part of the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
          value = value.substr(1, value.size() - 2);
        result.entries_.emplace_back(Trim(line.substr(0, eq)), value);
      },
      nullptr);
  return result;
}

int32_t IniSection::GetInt(std::string_view key, int32_t defaultValue) const {
  for (const auto& [name, value] : entries_) {
    if (!SameName(name, key)) continue;
    std::string_view v = Trim(value);
    const bool negative = !v.empty() && v.front() == '-';
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
    if (v.empty() || v.front() < '0' || v.front() > '9') return defaultValue;
    uint32_t n = 0;
    // Digits accumulate with 32-bit wraparound and the sign is applied afterwards, so "-12x" gives
    // -12 and "+7" gives 7.
    for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10 + uint32_t(v[i] - '0');
    return static_cast<int32_t>(negative ? 0u - n : n);
  }
  return defaultValue;
}

}  // namespace mv
