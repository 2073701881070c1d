#pragma once
// The associations of a Linux desktop: file types from the shared MIME database, and for each kind of
// offer one desktop entry in <data home>/applications that lists its types, with that folder's MIME
// cache kept up to date. File managers show such an entry in the "open with" choices of those types.
#include <string>
#include <vector>

#include "sys/ShellAssociations.h"

namespace mv::sys {

class DesktopAssociations final : public ShellAssociations {
 public:
  // Folders from the XDG variables at the time of each call.
  DesktopAssociations() = default;
  // Fixed folders: the data home (entries go to its applications/ folder) and the MIME folders,
  // most important first.
  DesktopAssociations(std::string dataHome, std::vector<std::string> mimeDirs);

  std::vector<std::string> FileTypesOfExtensions(const std::vector<std::string>& extensions) override;
  std::string FolderFileType() override { return "inode/directory"; }
  bool AddVerb(ShellVerbKind kind, const std::vector<std::string>& fileTypes, const std::string& verbText,
               const std::string& programPath) override;
  bool RemoveVerb(ShellVerbKind kind) override;

  // The entry file of a kind; empty when there is no data home.
  std::string EntryPath(ShellVerbKind kind) const;

 private:
  std::string DataHome() const;
  std::vector<std::string> MimeDirs() const;

  bool fixed_ = false;
  std::string dataHome_;
  std::vector<std::string> mimeDirs_;
};

}  // namespace mv::sys
