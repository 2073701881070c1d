#include "ui/Associations.h"

#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "sys/ProgramPath.h"
#include "sys/ShellAssociations.h"

namespace mv {

const std::vector<std::string>& AssociatedExtensions() {
  static const std::vector<std::string> extensions = {".ASF", ".ASX",  ".AVI", ".DIVX", ".M1V", ".M2V",
                                                      ".MPEG", ".MPG", ".OGG", ".OGM",  ".RM",  ".RMVB"};
  return extensions;
}

void UpdateAssoc(int kind, int on) {
  sys::ShellAssociations& shell = sys::Associations();
  const bool files = kind == kAssocFiles;
  (files ? AppSettings().ChAssocFiles : AppSettings().ChAssocDir) = on ? 1 : 0;
  const sys::ShellVerbKind verbKind = files ? sys::ShellVerbKind::Files : sys::ShellVerbKind::Folders;
  // Extensions the system does not know bring no type, and nothing is made for them.
  const std::vector<std::string> types =
      files ? shell.FileTypesOfExtensions(AssociatedExtensions()) : std::vector<std::string>{shell.FolderFileType()};
  if (types.empty()) return;
  // The command runs this program with the chosen file or folder as its only argument.
  if (on)
    shell.AddVerb(verbKind, types, LangText(files ? TextId::kFilesVerb : TextId::kFoldersVerb), sys::ProgramPath());
  else
    shell.RemoveVerb(verbKind, types);
}

void RemoveAssociations() {
  UpdateAssoc(kAssocFiles, 0);
  UpdateAssoc(kAssocFolders, 0);
}

}  // namespace mv
