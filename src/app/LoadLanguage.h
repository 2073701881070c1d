#pragma once
// Loading the chosen language: the language texts, the column names and what shows them.

namespace mv {

// Reads the language file of AppSettings().languageName below programFolder (English.txt when that
// cannot be opened) into LangTexts() and the catalogue's column names, then tells the listener.
// Returns 0, or -1 when no file could be opened (kLanguageFileError says so: no language text can).
int LoadLanguage();
inline constexpr const char* kLanguageFileError = "Error on opening language file";

// Called after every successful load: the window puts its captions, hints and list font in place.
using LanguageListener = void (*)();
void SetLanguageListener(LanguageListener listener);

}  // namespace mv
