#include "app/Associations.h"

#include <algorithm>

#include "codecdb/ExtensionList.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "sys/ProgramPath.h"
#include "sys/ShellAssociations.h"

namespace mv {

std::vector<std::string> AssociatedExtensions() {
  // The list's patterns, "*.avi;*.mpg;...": the plain ones name an extension each.
  std::vector<std::string> extensions;
  const std::string& list = ExtensionList();
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string pattern = list.substr(start, end - start);
    start = end + 1;
    if (pattern.size() < 3 || !pattern.starts_with("*.") || pattern.find_first_of("*?[", 1) != std::string::npos)
      continue;
    std::string extension = pattern.substr(1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c); });
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
      extensions.push_back(std::move(extension));
  }
  return extensions;
}

namespace {

// The file types the offer is for: media only. An extension the program reads can also name a
// document of another kind (".ts" is Qt Linguist's translation source as well as an MPEG transport
// stream), and the program has nothing to offer for those.
std::vector<std::string> MediaTypes(std::vector<std::string> types) {
  std::erase_if(types, [](const std::string& type) {
    return !type.starts_with("video/") && !type.starts_with("audio/") && !type.starts_with("application/");
  });
  return types;
}

}  // namespace

void UpdateAssoc(int kind, int on) {
  sys::ShellAssociations& shell = sys::Associations();
  const bool files = kind == kAssocFiles;
  (files ? AppSettings().ChAssocFiles : AppSettings().ChAssocDir) = on ? 1 : 0;
  const sys::ShellVerbKind verbKind = files ? sys::ShellVerbKind::Files : sys::ShellVerbKind::Folders;
  if (!on) {
    shell.RemoveVerb(verbKind);
    return;
  }
  // Extensions the system does not know bring no type, and nothing is made for them.
  const std::vector<std::string> types =
      files ? MediaTypes(shell.FileTypesOfExtensions(AssociatedExtensions())) : std::vector<std::string>{shell.FolderFileType()};
  if (types.empty()) return;
  // The command runs this program with the chosen file or folder as its only argument.
  shell.AddVerb(verbKind, types, LangText(files ? TextId::kFilesVerb : TextId::kFoldersVerb), sys::ProgramPath());
}

void RemoveAssociations() {
  UpdateAssoc(kAssocFiles, 0);
  UpdateAssoc(kAssocFolders, 0);
  SaveAssociationSettings(sys::SystemRegistry());
}

}  // namespace mv
