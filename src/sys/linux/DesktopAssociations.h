#pragma once
// The associations of a Linux desktop: file types from the shared MIME database, and for each kind of
// offer one desktop entry in <data home>/applications that lists its types, with that folder's MIME
// cache kept up to date. File managers show such an entry in the "open with" choices of those types.
//
// An offer never changes which program opens a file on double-click. Every lookup of the default
// application prefers the user's entries to the system's, so an entry listing a type would become
// that type's default wherever the user has not chosen one. Before the entry is offered for a type,
// the application that opens the type now is therefore written as the type's default into the
// user's mimeapps.list (unless the user has a line for the type there already), and the entry keeps
// a note of each such line; withdrawing the entry takes back exactly the noted lines that are still
// as they were written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sys/ShellAssociations.h"

namespace mv::sys {

class DesktopAssociations final : public ShellAssociations {
 public:
  // For each type, the desktop id of the application that opens it now, "" for none, nullopt when
  // that cannot be told.
  using DefaultLookup = std::function<std::vector<std::optional<std::string>>(const std::vector<std::string>&)>;

  // Folders from the XDG variables at the time of each call; defaults as GLib tells them.
  DesktopAssociations() = default;
  // Fixed folders: the data home (entries go to its applications/ folder), the MIME folders, most
  // important first, and the configuration home (its mimeapps.list); defaults from `lookup`.
  DesktopAssociations(std::string dataHome, std::vector<std::string> mimeDirs, std::string configHome,
                      DefaultLookup lookup);

  std::vector<std::string> FileTypesOfExtensions(const std::vector<std::string>& extensions) override;
  std::string FolderFileType() override { return "inode/directory"; }
  bool AddVerb(ShellVerbKind kind, const std::vector<std::string>& fileTypes, const std::string& verbText,
               const std::string& programPath) override;
  bool RemoveVerb(ShellVerbKind kind) override;

  // The entry file of a kind; empty when there is no data home.
  std::string EntryPath(ShellVerbKind kind) const;

 private:
  std::string DataHome() const;
  std::string MimeAppsListPath() const;
  std::vector<std::string> MimeDirs() const;
  bool KeepDefaults(const std::vector<std::string>& types, std::vector<std::string>* kept);
  void ReleaseDefaults(const std::vector<std::string>& kept);

  bool fixed_ = false;
  std::string dataHome_;
  std::vector<std::string> mimeDirs_;
  std::string configHome_;
  DefaultLookup lookup_;
};

}  // namespace mv::sys
