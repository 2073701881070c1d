/*
 * Lists the languages a user can pick by the base names of the language files in the program's
 * lang folder. Only visible regular files whose extension has three or more characters count, and
 * the names are sorted case-insensitively with exact duplicates dropped.
 */
#include "app/LanguageList.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "sys/Directory.h"

namespace mv {
namespace {

std::string Folded(const std::string& text) {
  std::string folded = text;
  // Each byte goes through unsigned char first, since tolower is undefined for negative char
  // values such as bytes above 127.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// Characters, not bytes: a name may carry letters of more than one byte.
size_t CharacterCount(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but one
  // character.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::vector<std::string> ListLanguages(const std::string& programFolder) {
  std::vector<std::string> names;
  std::vector<sys::DirEntry> entries;
  if (!sys::ListDirectory(sys::FromNative(programFolder + "/lang"), entries, nullptr)) return names;
  for (const sys::DirEntry& entry : entries) {
    if (entry.kind != sys::EntryKind::RegularFile || entry.hidden) continue;
    const std::string name = sys::ToNative(entry.name);
    const size_t dot = name.rfind('.');
    // Files without a dot, or with a short extension such as "a.md", are skipped; "a.b.txt" gives
    // "a.b", because the last dot is used.
    if (dot == std::string::npos || CharacterCount(std::string_view(name).substr(dot + 1)) < 3) continue;
    names.push_back(name.substr(0, dot));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = Folded(a), fb = Folded(b);
    // Names that are equal once folded fall back to byte order, so "english" and "English" stay
    // next to each other in a fixed order.
    return fa != fb ? fa < fb : a < b;
  });
  // English.txt and English.lng both give "English", now adjacent, and that name is kept once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace mv
