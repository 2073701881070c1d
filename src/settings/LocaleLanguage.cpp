/*
 * Maps a POSIX locale name to a numeric locale identifier through tables of primary and
 * sub-language codes. It maps such an identifier to a language file's base name through an ordered
 * name table. UserLocaleId feeds the environment's locale into the first step, and
 * BaseLanguageName gives the fallback file for the two regional names.
 */
#include "settings/LocaleLanguage.h"

#include <cstdlib>
#include <utility>

namespace mv {
namespace {

struct PrimaryLanguage {
  const char* code;  // ISO 639-1
  uint32_t id;
};

constexpr PrimaryLanguage kPrimary[] = {
    {"ar", 1},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},  {"el", 8},  {"en", 9},  {"es", 10},
    {"fr", 12}, {"hu", 14}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19}, {"pl", 21}, {"pt", 22},
    {"ro", 24}, {"ru", 25}, {"tr", 31}, {"uk", 34},
};

// Sub-languages that choose between files; every other country is sub-language 1 (the default).
struct SubLanguage {
  const char* code;
  const char* country;
  uint32_t id;
};

// Sub-language 1 is also the default, so any Portuguese country other than PT (for example
// "pt_AO") selects "Brasileiro", and any Chinese country other than CN selects the traditional
// file.
constexpr SubLanguage kSub[] = {
    {"zh", "TW", 1}, {"zh", "CN", 2}, {"zh", "HK", 3}, {"zh", "SG", 4}, {"zh", "MO", 5},
    {"pt", "BR", 1}, {"pt", "PT", 2}, {"es", "MX", 2}, {"es", "ES", 3}, {"es", "AR", 11},
};

struct LanguageFileName {
  uint32_t primary;
  int sub;  // -1: any
  const char* name;
};

// Read from the top; the first match wins.
constexpr LanguageFileName kNames[] = {
    {1, -1, "Arabic"},         {4, 2, "Chinese simplified"}, {4, -1, "Chinese traditional"},
    {5, -1, "Czech"},          {6, -1, "Danish"},            {19, -1, "Nederlands"},
    {12, -1, "Français"},      {7, -1, "Deutsch"},           {8, -1, "Greek"},
    {16, -1, "Italiano"},      {14, -1, "Hungarian"},        {18, -1, "Korean"},
    {21, -1, "Polski"},        {22, 1, "Brasileiro"},        {22, -1, "Português"},
    {24, -1, "Romana"},        {25, -1, "Russian"},          {10, 11, "Español-SudA"},
    {10, -1, "Español"},       {31, -1, "Türkçe"},           {34, -1, "Ukrainian"},
};

// The regional files of the table above and the file of their language.
constexpr std::pair<const char*, const char*> kBaseLanguages[] = {
    {"Español-SudA", "Español"},
    {"Brasileiro", "Português"},
};

}  // namespace

uint32_t LocaleIdFromName(std::string_view locale) {
  // Encoding and modifier go first: "de_AT@euro" becomes "de_AT", which then splits into language
  // "de" and country "AT".
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view language = locale.substr(0, locale.find('_'));
  const std::string_view country = locale.find('_') == std::string_view::npos ? std::string_view() : locale.substr(locale.find('_') + 1);
  for (const PrimaryLanguage& p : kPrimary) {
    if (language != p.code) continue;
    uint32_t sub = 1;
    for (const SubLanguage& s : kSub)
      if (language == s.code && country == s.country) sub = s.id;
    // Example: "es_AR" gives primary 10 and sub 11, so 10 | 11 << 10 = 11274; "es_CL" keeps sub 1
    // and gives 1034.
    return p.id | sub << 10;
  }
  return 0;
}

uint32_t UserLocaleId() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first set, non-empty variable decides even when its language is unknown; the later
    // variables are then not consulted, and the result is 0.
    if (value && *value) return LocaleIdFromName(value);
  }
  return 0;
}

std::string LanguageNameForLocale(uint32_t localeId) {
  // Example: 11274 splits into primary 10 and sub 11, which matches "Español-SudA" before the
  // generic "Español" row.
  const uint32_t primary = localeId & 0x3FF, sub = (localeId >> 10) & 0x3F;
  for (const LanguageFileName& n : kNames)
    if (n.primary == primary && (n.sub < 0 || static_cast<uint32_t>(n.sub) == sub)) return n.name;
  // Identifier 0 and English (primary 9) have no row and end here.
  return "English";
}

std::string BaseLanguageName(std::string_view languageName) {
  for (const auto& [regional, base] : kBaseLanguages)
    if (languageName == regional) return base;
  return {};
}

}  // namespace mv
