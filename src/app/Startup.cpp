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

// The batch run's export, which names on standard error each path it could not analyse. Cancel on a
// question turns silent mode on, as the window's does.
class ExportRun final : public BatchExport {
 public:
  using BatchExport::BatchExport;
  void SilenceAsked() override { TurnSilentModeOn(); }
  void FileNotAnalysed(const sys::WidePath& path, const std::string& reason) override {
    BatchExport::FileNotAnalysed(path, reason);
    std::fprintf(stderr, "Morvelin: not analysed: %s: %s\n", sys::ToNative(path).c_str(),
                 reason.empty() ? "its container was not recognised" : reason.c_str());
  }
};

// The batch run: the path analysed into the list, each row written to the export in the current
// folder (language text 113's name) as its file is done. Returns the run's exit code.
int AnalyseAndExport(FileList& list, const sys::WidePath& path, const AnalysisServices& services) {
  const std::string name = DefaultExportFileName();
  ExportRun exportFile(list, name);
  ListAnalysis(list, services, &exportFile, CurrentAnalysisJobs()).AnalysePath(path);
  std::string reason;
  if (exportFile.Finish(&reason)) return kExitBySwitchOrError;
  std::fprintf(stderr, "morvelin: cannot write the export file \"%s\" in the current folder: %s. An earlier export there is left as it was.\n",
               name.c_str(), reason.c_str());
  return kExitExportNotWritten;
}

}  // namespace

namespace {
bool IsExportSwitch(const sys::WidePath& arg) { return arg == u"/e"; }
bool IsRemovalRun(const std::vector<sys::WidePath>& args) { return args.size() == 1 && args[0] == u"/u"; }
}  // namespace

bool IsExportRun(const std::vector<sys::WidePath>& args) { return args.size() == 2 && IsExportSwitch(args[1]); }

bool IsBatchRun(const std::vector<sys::WidePath>& args) { return IsExportRun(args) || IsRemovalRun(args); }

std::string CommandLineError(const std::vector<sys::WidePath>& args) {
  if (IsExportRun(args)) return {};
  for (size_t i = 0; i < args.size(); ++i) {
    // Switches are exact; "/E" would be taken for a path, and the window opened on it.
    if (args[i] == u"/E") return "the export switch is written /e";
    if (!IsExportSwitch(args[i])) continue;
    if (i == 0) return "/e follows the file or folder to export";
    return "/e exports the one file or folder given before it; \"" + sys::ToNative(args[i == 1 ? 2 : 1]) + "\" would be left out";
  }
  return {};
}

namespace {
// A start-up error ends an export run with the status of an export not written: the export's -1
// stays the sign of one that was.
int StartupErrorExit(const std::vector<sys::WidePath>& args) {
  return IsExportRun(args) ? kExitExportNotWritten : kExitBySwitchOrError;
}
}  // namespace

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
    return EndWith(StartupErrorExit(args));
  }

  if (IsRemovalRun(args) && hooks.removeAssociations) {
    hooks.removeAssociations();
    return EndWith(kExitBySwitchOrError);
  }

  std::vector<size_t> skippedCodecLines;
  if (LoadCodecDatabase(settings.programFolder, &skippedCodecLines) != 0) {
    sys::ShowMessage(LangText(TextId::kCannotReadCodecDatabase), sys::MessageButtons::Ok, sys::MessageIcon::Error);
    return EndWith(StartupErrorExit(args));
  }
  // A codec the file names but the program cannot read is worth a word to whoever edited the file.
  for (size_t line : skippedCodecLines)
    std::fprintf(stderr, "morvelin: codecs.xml line %zu is too long or unreadable and was skipped.\n", line);
  ExtensionList() = ExtensionPatterns(ExtensionList(), services.containers);

  if (IsExportRun(args)) {
    settings.lastPath = args[0];  // the folder dialogs start from the path last given
    return EndWith(AnalyseAndExport(list, args[0], services));
  }
  return {false, 0, args};
}

}  // namespace mv
