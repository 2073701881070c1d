#include "app/Startup.h"

#include <clocale>
#include <cstdio>

#include "codecdb/CodecDatabase.h"
#include "core/ExtensionPatterns.h"
#include "codecdb/ExtensionList.h"
#include "settings/LangTexts.h"
#include "settings/LocaleLanguage.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "sys/MessageService.h"
#include "sys/Registry.h"
#include "list/BatchExport.h"
#include "list/ListAnalysis.h"
#include "list/FileListExport.h"
#include "app/LoadLanguage.h"

namespace mv {
namespace {

StartupResult EndWith(int exitCode) { return {true, exitCode, {}}; }

// The batch run: the path analysed into the list, each row written to the export in the current
// folder (language text 113's name) as its file is done.
void AnalyseAndExport(FileList& list, const sys::WidePath& path, const AnalysisServices& services) {
  const std::string name = DefaultExportFileName();
  BatchExport exportFile(list, name);
  ListAnalysis(list, services, &exportFile, CurrentAnalysisJobs()).AnalysePath(path);
  if (!exportFile.Finish())
    std::fprintf(stderr, "morvelin: cannot write the export file \"%s\" in the current folder.\n", name.c_str());
}

}  // namespace

namespace {
bool IsExportRun(const std::vector<sys::WidePath>& args) { return args.size() >= 2 && args[1] == u"/e"; }
bool IsRemovalRun(const std::vector<sys::WidePath>& args) { return args.size() == 1 && args[0] == u"/u"; }
}  // namespace

bool IsBatchRun(const std::vector<sys::WidePath>& args) { return IsExportRun(args) || IsRemovalRun(args); }

StartupResult BuildMainState(FileList& list, const std::vector<sys::WidePath>& args,
                             const std::string& defaultProgramFolder, const AnalysisServices& services,
                             const StartupHooks& hooks) {
  std::setlocale(LC_COLLATE, "");  // the list sorts its texts in the user's order

  LoadSettings(sys::SystemRegistry(), defaultProgramFolder);
  list.RefreshColumnHeaders(false);
  list.ApplyStoredColumnWidths();

  Settings& settings = AppSettings();
  if (settings.languageName.empty()) settings.languageName = LanguageNameForLocale(UserLocaleId());
  if (LoadLanguage() != 0) {
    sys::ShowMessage(kLanguageFileError, sys::MessageButtons::Ok, sys::MessageIcon::Error);
    return EndWith(kExitBySwitchOrError);
  }

  if (IsRemovalRun(args) && hooks.removeAssociations) {
    hooks.removeAssociations();
    return EndWith(kExitBySwitchOrError);
  }

  std::vector<size_t> skippedCodecLines;
  if (LoadCodecDatabase(settings.programFolder, &skippedCodecLines) != 0) {
    sys::ShowMessage(LangText(TextId::kCannotReadCodecDatabase), sys::MessageButtons::Ok, sys::MessageIcon::Error);
    return EndWith(kExitBySwitchOrError);
  }
  // A codec the file names but the program cannot read is worth a word to whoever edited the file.
  for (size_t line : skippedCodecLines)
    std::fprintf(stderr, "morvelin: codecs.xml line %zu is too long or unreadable and was skipped.\n", line);
  ExtensionList() = ExtensionPatterns(ExtensionList(), services.containers);

  if (IsExportRun(args)) {
    settings.lastPath = args[0];  // the folder dialogs start from the path last given
    AnalyseAndExport(list, args[0], services);
    return EndWith(kExitBySwitchOrError);
  }
  return {false, 0, args};
}

}  // namespace mv
