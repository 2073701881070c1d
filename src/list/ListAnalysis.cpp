#include "list/ListAnalysis.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "codecdb/ExtensionList.h"
#include "core/InOrderAnalysis.h"
#include "list/AnalysisMessageText.h"
#include "list/ListCompare.h"
#include "settings/Settings.h"
#include "sys/Directory.h"
#include "sys/MessageService.h"

namespace mv {

AnalysisOptions CurrentAnalysisOptions() {
  return {AppSettings().ChSilent != 0, CheckBoxes().ChFastScan, AppSettings().ChHidePath != 0};
}

unsigned CurrentAnalysisJobs() {
  const int32_t jobs = AppSettings().analysisJobs;
  return jobs > 0 ? static_cast<unsigned>(jobs) : DefaultAnalysisJobs();
}

int ListAnalysis::AnalyseFile(const sys::WidePath& path, bool saveHeader) {
  return Add(path, mv::AnalyseFile(path, saveHeader, options_(), services_));
}

void ListAnalysis::AnalyseFiles(const std::vector<sys::WidePath>& files, bool saveHeader) {
  if (!files.empty()) observer_->FilesToAnalyse(files.size());
  // The settings are read here, once: the worker threads must not read what the window may change.
  const AnalysisOptions options = options_();
  AnalyseInOrder(files, jobs_,
                 {[&](const sys::WidePath& path) { return OpenMedia(path, services_.containers); },
                  [&](const sys::WidePath& path, OpenedMedia&& opened) {
                    return mv::AnalyseFile(path, std::move(opened), saveHeader, options, services_);
                  },
                  [&](const sys::WidePath& path, FileAnalysis&& done) {
                    Add(path, std::move(done));
                    return true;
                  },
                  [&] { return !observer_->Cancelled(); }});
}

// Cancel on a question asks the settings' owner for silence: once it is on, the rest of the questions
// (and, in the files analysed after, the errors) of the run stay unshown.
void ListAnalysis::ShowMessages(const std::vector<AnalysisMessage>& messages) {
  for (const AnalysisMessage& m : messages) {
    const std::string text = AnalysisMessageText(m);
    if (m.offersSilence) {
      if (options_().silent) continue;
      if (sys::ShowMessage(text, sys::MessageButtons::OkCancel, m.icon) == sys::MessageAnswer::Cancel)
        observer_->SilenceAsked();
    } else {
      sys::ShowMessage(text, sys::MessageButtons::Ok, m.icon);
    }
  }
}

int ListAnalysis::Add(const sys::WidePath& path, FileAnalysis&& done) {
  ShowMessages(done.messages);
  if (done.record) {
    observer_->BeforeRowAdded();
    list_.SetCurrentRow(list_.AddRow(std::move(done.caption), std::move(done.record), done.icon, path, std::move(done.streams)));
    observer_->AfterRowAdded();
  } else {
    observer_->FileNotAnalysed(path, done.messages.empty() ? std::string() : AnalysisMessageText(done.messages.back()));
  }
  return done.result;
}

void ListAnalysis::ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader) {
  const UnreadableFolder unreadable = [this](const sys::WidePath& path, const std::string& reason) {
    observer_->FileNotAnalysed(path, reason);
  };
  // The walk first (names only), then the files in the order of the list's captions, so that rows
  // handed on as they come (a stream of JSON lines) come in the order the sorted list has.
  std::vector<sys::WidePath> files;
  bool cancelled = false;
  mv::ScanFolder(
      folder, recursive, ExtensionList(),
      [&](const sys::WidePath& file) {
        cancelled = observer_->Cancelled();
        if (!cancelled) files.push_back(file);
        return !cancelled;
      },
      unreadable);
  if (cancelled) return;
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) keys.emplace_back(sys::ToNative(files[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return CollateText(a.first, b.first) < 0; });
  std::vector<sys::WidePath> sorted;
  sorted.reserve(files.size());
  for (const auto& key : keys) sorted.push_back(std::move(files[key.second]));
  if (jobs_ > 1) return AnalyseFiles(sorted, saveHeader);
  observer_->FilesToAnalyse(sorted.size());
  for (const sys::WidePath& file : sorted) {
    if (observer_->Cancelled()) return;
    AnalyseFile(file, saveHeader);
  }
}

int ListAnalysis::AnalysePath(const sys::WidePath& path, bool saveHeader) {
  sys::EntryKind kind = sys::EntryKind::Other;
  std::string reason;
  if (path.empty() || !sys::GetEntryKind(path, kind, &reason)) {
    observer_->FileNotAnalysed(path, path.empty() ? "an empty path" : reason);
    return -1;
  }
  if (kind == sys::EntryKind::Directory)
    ScanFolder(path, CheckBoxes().ChScanRec, saveHeader);
  else
    AnalyseFile(path, saveHeader);
  return list_.RowCount() > 0 ? list_.CurrentRow() : -1;
}

}  // namespace mv
