#include "ui/Associations.h"

#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "sys/ProgramPath.h"
#include "sys/ShellAssociations.h"

namespace mv {
namespace {

constexpr int kFilesVerbText = 143;
constexpr int kFoldersVerbText = 144;

void UpdateVerb(sys::ShellVerbKind kind, const std::string& fileType, int on, const std::string& program) {
  sys::ShellAssociations& shell = sys::Associations();
  if (on)
    shell.AddVerb(kind, fileType, LangText(kind == sys::ShellVerbKind::Files ? kFilesVerbText : kFoldersVerbText), program);
  else
    shell.RemoveVerb(kind, fileType);
}

}  // namespace

const std::vector<std::string>& AssociatedExtensions() {
  static const std::vector<std::string> extensions = {".ASF", ".ASX",  ".AVI", ".DIVX", ".M1V", ".M2V",
                                                      ".MPEG", ".MPG", ".OGG", ".OGM",  ".RM",  ".RMVB"};
  return extensions;
}

void UpdateAssoc(int kind, int on) {
  // The command runs this program with the chosen file or folder as its only argument.
  const std::string program = sys::ProgramPath();
  sys::ShellAssociations& shell = sys::Associations();
  if (kind == kAssocFiles) {
    AppSettings().ChAssocFiles = on ? 1 : 0;
    for (const std::string& extension : AssociatedExtensions())
      for (const std::string& fileType : shell.FileTypesOfExtension(extension))
        UpdateVerb(sys::ShellVerbKind::Files, fileType, on, program);
  } else {
    AppSettings().ChAssocDir = on ? 1 : 0;
    UpdateVerb(sys::ShellVerbKind::Folders, shell.FolderFileType(), on, program);
  }
}

bool IsUninstallCommand(const std::vector<std::string>& args) { return args.size() == 1 && args[0] == "/u"; }

void RemoveAssociations() {
  UpdateAssoc(kAssocFiles, 0);
  UpdateAssoc(kAssocFolders, 0);
}

}  // namespace mv
