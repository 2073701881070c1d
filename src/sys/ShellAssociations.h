#pragma once
// The desktop's "open with" offers: the program can offer itself for some file types and for folders.
// Each kind of offer (media files, folders) is one menu entry with one name; the entry lists the file
// types it is offered for. Implemented in sys/linux over the shared MIME database and desktop entries.
#include <string>
#include <string_view>
#include <vector>

namespace mv::sys {

enum class ShellVerbKind { Files, Folders };

class ShellAssociations {
 public:
  virtual ~ShellAssociations() = default;
  // The file types the system gives to files with these extensions (".AVI"), each once, in the
  // order of the extensions: several for an extension it cannot tell apart by the name, none for one
  // it does not know.
  virtual std::vector<std::string> FileTypesOfExtensions(const std::vector<std::string>& extensions) = 0;
  // The file type of folders.
  virtual std::string FolderFileType() = 0;
  // Offers the entry of `kind`, named `verbText`, for fileTypes besides the types it already has;
  // choosing it runs programPath with the chosen file or folder as its only argument. The entry takes
  // this name and program for all its types. False when it could not be written.
  virtual bool AddVerb(ShellVerbKind kind, const std::vector<std::string>& fileTypes, const std::string& verbText,
                       const std::string& programPath) = 0;
  // Withdraws the entry of `kind` from every type it is offered for. False when it is still offered.
  virtual bool RemoveVerb(ShellVerbKind kind) = 0;
};

// The associations in use: the desktop's until another is installed.
ShellAssociations& Associations();
// Installs other associations (nullptr restores the desktop's). The caller keeps ownership.
void SetAssociations(ShellAssociations* associations);

}  // namespace mv::sys
