#pragma once
// What the Options tests share: a throw-away desktop, and two languages that a stand-in loader puts
// in place by the settings' language name.
#include <string>

#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TempDesktop.h"
#include "list/ColumnCatalogue.h"

namespace mv::test {

// Puts the texts of "English" or "Deutsch" in place (any other name falls back to English, as the
// loader does), counting the loads. Only the texts the Options dialog uses.
struct FakeLanguages {
  int loads = 0;
  std::string lastLoaded;

  int Load() {
    ++loads;
    lastLoaded = AppSettings().languageName;
    const bool german = lastLoaded == "Deutsch";
    auto& t = LangTexts();
    t[43] = german ? "Bild" : "Video";
    t[44] = german ? "Ton" : "Audio";
    t[45] = german ? "Datei" : "File";
    t[130] = german ? "Optionen" : "Options";
    t[131] = german ? "Spalte n" : "Column n";
    t[132] = german ? "Sprache" : "Language";
    t[133] = german ? "&Abbrechen" : "&Cancel";
    t[134] = "&OK";
    for (int i = 137; i <= 146; ++i) t[i] = (german ? "de" : "en") + std::to_string(i);
    t[143] = german ? "Mit Morvelin analysieren" : "Analyse with Morvelin";
    t[144] = german ? "Ordner mit Morvelin analysieren" : "Analyse folder with Morvelin";
    for (ColumnType& type : ColumnCatalogue()) type.name = (german ? "V.-" : "V. ") + std::to_string(type.id);
    ColumnCatalogue()[14].name = german ? "A.Codec 1 de" : "A.Codec 1";
    return 0;
  }
};

}  // namespace mv::test
