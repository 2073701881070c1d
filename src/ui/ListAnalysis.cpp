/*
 * Analyses single files or whole folders into the file list, with options read from the settings
 * at each call. Each file's messages are shown before its row is added. The observer hears about
 * added rows and about files that gave none, and during a folder scan it is asked before each file
 * whether to stop. AnalysePath uses the path's filesystem status to choose between a folder scan
 * and a single file.
 */
#include "ui/ListAnalysis.h"

#include <filesystem>

#include "codecdb/ExtensionList.h"
#include "settings/Settings.h"
#include "sys/MessageService.h"

namespace mv {
namespace {

// Shows the messages in their order; Cancel on a question turns silent mode on, so the rest of the
// questions and errors of the run stay unshown.
void ShowMessages(const std::vector<AnalysisMessage>& messages) {
  for (const AnalysisMessage& m : messages) {
    if (m.offersSilence) {
      // While ChSilent is set, only messages that offer silence are skipped; the others are still
      // shown.
      if (AppSettings().ChSilent) continue;
      if (sys::ShowMessage(m.text, sys::MessageButtons::OkCancel, m.icon) == sys::MessageAnswer::Cancel)
        TurnSilentModeOn();
    } else {
      sys::ShowMessage(m.text, sys::MessageButtons::Ok, m.icon);
    }
  }
}

}  // namespace

AnalysisOptions CurrentAnalysisOptions() {
  return {AppSettings().ChSilent != 0, CheckBoxes().ChFastScan, AppSettings().ChHidePath != 0};
}

int ListAnalysis::AnalyseFile(const sys::WidePath& path, bool saveHeader) {
  FileAnalysis done = mv::AnalyseFile(path, saveHeader, CurrentAnalysisOptions(), services_);
  ShowMessages(done.messages);
  if (done.record) {
    observer_->BeforeRowAdded();
    list_.SetCurrentRow(list_.AddRow(std::move(done.caption), std::move(done.record), done.icon, path));
    observer_->AfterRowAdded();
  } else {
    observer_->FileNotAnalysed(path, done.messages.empty() ? std::string() : done.messages.back().text);
  }
  return done.result;
}

void ListAnalysis::ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader) {
  mv::ScanFolder(folder, recursive, ExtensionList(), [&](const sys::WidePath& file) {
    // Returning false ends the scan, and the check comes before each file, so a file already
    // started always finishes.
    if (observer_->Cancelled()) return false;
    AnalyseFile(file, saveHeader);
    return true;
  });
}

int ListAnalysis::AnalysePath(const sys::WidePath& path, bool saveHeader) {
  if (path.empty()) return -1;
  std::error_code ec;
  const auto status = std::filesystem::status(sys::ToNative(path), ec);
  if (ec || !std::filesystem::exists(status)) return -1;
  if (std::filesystem::is_directory(status))
    ScanFolder(path, CheckBoxes().ChScanRec, saveHeader);
  else
    AnalyseFile(path, saveHeader);
  // The list may hold rows from earlier runs, so this returns -1 only when it is empty, not
  // whenever this path added nothing.
  return list_.RowCount() > 0 ? list_.CurrentRow() : -1;
}

}  // namespace mv
