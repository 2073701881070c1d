#pragma once
// The language a user gets when none is chosen, from the locale: a locale identifier (primary
// language in bits 0..9, sub-language in bits 10..15) and the language file it names.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// The locale identifier of a POSIX locale name such as "es_AR.UTF-8" or "de_AT@euro"; 0 (neutral)
// for "C", "POSIX" and languages the program has no file name for.
uint32_t LocaleIdFromName(std::string_view locale);

// The user's locale from the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
uint32_t UserLocaleId();

// The base name of the language file for a locale identifier; "English" for any other language.
std::string LanguageNameForLocale(uint32_t localeId);

// The file of the same language without the region, for a regional file that may be missing:
// "Español" for "Español-SudA", "Português" for "Brasileiro"; empty for any other name.
std::string BaseLanguageName(std::string_view languageName);

}  // namespace mv
