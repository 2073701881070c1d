/*
 * Analyses the remembered path as a folder or a file, whichever exists there, and reports the list
 * row to select.
 */
#include "ui/ExecCmdLine.h"

#include <filesystem>

#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "settings/Settings.h"

namespace mv {

int ExecCmdLine(const FileList& list) {
  const sys::WidePath& path = AppSettings().lastPath;
  if (path.empty()) return -1;
  std::error_code ec;
  const auto status = std::filesystem::status(sys::ToNative(path), ec);
  // A status error and a missing path both give -1 without analysing anything.
  if (ec || !std::filesystem::exists(status)) return -1;
  if (std::filesystem::is_directory(status))
    ScanFolder(path, CheckBoxes().ChScanRec, false);
  else
    AnalyseFile(path, false);
  return list.RowCount() > 0 ? CurrentRow() : -1;
}

}  // namespace mv
