#include "list/BatchExport.h"

#include <cstdio>

#include "settings/Settings.h"
#include "list/FileListExport.h"

namespace mv {

std::string PartialExportName(const std::string& name) { return name + ".partial"; }

BatchExport::BatchExport(const FileList& list, std::string name)
    : list_(list), name_(std::move(name)), columnLayout_(AppSettings().ChExpCol != 0) {
  if (name_.empty()) return;
  partial_ = std::fopen(PartialExportName(name_).c_str(), "wb");
  if (!partial_) return;
  const std::string header = ExportHeaderLine(columnLayout_);
  std::fwrite(header.data(), 1, header.size(), partial_);
  std::fflush(partial_);
}

BatchExport::~BatchExport() {
  if (partial_) std::fclose(partial_);
}

void BatchExport::AfterRowAdded() {
  if (!partial_ || list_.CurrentRow() < 0) return;
  // Flushed at once: a crash in the next file must not take this row with it.
  const std::string line = ExportRowLine(list_.Row(list_.CurrentRow()), columnLayout_);
  std::fwrite(line.data(), 1, line.size(), partial_);
  std::fflush(partial_);
}

bool BatchExport::Finish() {
  if (name_.empty()) return false;
  if (partial_) {
    std::fclose(partial_);
    partial_ = nullptr;
  }
  // The rows in the list's order, which the rows written as they came may not have.
  const std::string partial = PartialExportName(name_);
  if (!WriteExportFile(sys::FromNative(partial), FileListExportText(list_, columnLayout_))) return false;
  return std::rename(partial.c_str(), name_.c_str()) == 0;
}

}  // namespace mv
