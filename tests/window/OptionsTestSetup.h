#pragma once
// What the Options tests share: a throw-away desktop, and two languages that a stand-in loader puts
// in place by the settings' language name.
#include <string>

#include "support/TestSupport.h"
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
    test::SetLangText(TextId::kVideoColumnGroup, german ? "Bild" : "Video");
    test::SetLangText(TextId::kAudioColumnGroup, german ? "Ton" : "Audio");
    test::SetLangText(TextId::kFileColumnGroup, german ? "Datei" : "File");
    test::SetLangText(TextId::kOptionsTitle, german ? "Optionen" : "Options");
    test::SetLangText(TextId::kColumnLabel, german ? "Spalte n" : "Column n");
    test::SetLangText(TextId::kLanguageLabel, german ? "Sprache" : "Language");
    test::SetLangText(TextId::kCancel, german ? "&Abbrechen" : "&Cancel");
    test::SetLangText(TextId::kOk, "&OK");
    // The check boxes' captions and hints, named by their places: "en139" is the caption of
    // kOfferForFilesCaption.
    for (int i = int(TextId::kSkipOtherElementsCaption); i <= int(TextId::kExportColumnsOnlyCaption) + 1; ++i)
      test::SetLangText(TextId(i), (german ? "de" : "en") + std::to_string(i));
    test::SetLangText(TextId::kFilesVerb, german ? "Mit Morvelin analysieren" : "Analyse with Morvelin");
    test::SetLangText(TextId::kFoldersVerb, german ? "Ordner mit Morvelin analysieren" : "Analyse folder with Morvelin");
    for (ColumnType& type : ColumnCatalogue()) type.name = (german ? "V.-" : "V. ") + std::to_string(type.id);
    ColumnCatalogue()[14].name = german ? "A.Codec 1 de" : "A.Codec 1";
    return 0;
  }
};

}  // namespace mv::test
