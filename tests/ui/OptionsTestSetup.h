#pragma once
// What the Options tests share: a throw-away desktop (XDG folders with a small MIME database) and two
// languages that a stand-in loader puts in place by the settings' language name.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "ui/ColumnCatalogue.h"

namespace mv::test {

// Points the XDG variables at a temporary folder for as long as it lives, and gives it a MIME
// database in which .MPEG and .MPG share a type and .M1V is unknown.
class TempDesktop {
 public:
  TempDesktop() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    ::setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir_.path() / "share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    dir_.Write("share/mime/globs2",
               "50:video/x-msvideo:*.avi\n50:video/x-msvideo:*.divx\n50:video/mpeg:*.mpeg\n"
               "50:video/mpeg:*.mpg\n50:audio/ogg:*.ogg\n50:video/ogg:*.ogg\n50:application/vnd.ms-asf:*.asf\n"
               "50:text/plain:*.txt\n");
  }
  ~TempDesktop() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  std::filesystem::path FilesEntry() const { return dir_.path() / "data/applications/morvelin-analyse-files.desktop"; }
  std::filesystem::path FolderEntry() const { return dir_.path() / "data/applications/morvelin-analyse-folder.desktop"; }
  const TempDir& dir() const { return dir_; }

 private:
  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"};
  TempDir dir_;
  std::map<std::string, std::optional<std::string>> saved_;
};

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
