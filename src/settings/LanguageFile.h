#pragma once
// Language files: 8-bit (UTF-8) text read line by line into the language texts and the column names.
//
// A line is read with at most 499 characters (a longer one comes in pieces of 499, each taken as a
// line); its last character, taken to be the line feed, is removed before use, so an unterminated
// last line loses a real character. Then: ";" first is a comment, an empty line is skipped, a line
// equal to a section header starts that section from its first entry, and any other line is the
// section's next entry, unchanged. Entries before the first header, or past a section's slots, are
// dropped. A carriage return before a line feed is dropped as in text-mode reading.
#include <array>
#include <string>
#include <string_view>

#include "settings/LangTexts.h"

namespace mv {

inline constexpr int kColumnNameCount = 41;  // one per column type

struct LanguageTables {
  std::array<std::string, kLangTextCount>& texts;
  std::array<std::string, kColumnNameCount>& columnNames;
};

// Stores every entry of contents in its slot; slots the contents do not reach keep their text.
void ReadLanguageText(std::string_view contents, const LanguageTables& tables);

// The file of a language below programFolder: "<programFolder>/lang/<languageName>.txt". Empty when
// the name could lead outside that folder (a "/" in it, or "." or "..").
std::string LanguageFilePath(const std::string& programFolder, const std::string& languageName);

// Reads the file of languageName; when that cannot be opened, the file of its language without the
// region (BaseLanguageName), then English.txt. False when none can be opened.
bool ReadLanguageFile(const std::string& programFolder, const std::string& languageName, const LanguageTables& tables);

}  // namespace mv
