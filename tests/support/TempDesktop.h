#pragma once
// A throw-away desktop for tests of the "open with" offers: XDG folders with a small MIME database.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace mv::test {

// Points the XDG variables at a temporary folder for as long as it lives, and gives it a MIME
// database in which .MPEG and .MPG share a type, .M1V is unknown and .TS is also a text type.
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
               "50:text/plain:*.txt\n50:text/vnd.trolltech.linguist:*.ts\n50:video/mp2t:*.ts\n");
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

}  // namespace mv::test
