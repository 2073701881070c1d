#pragma once
// The export of a batch run, written as the run goes: each row is appended to the export under a
// temporary name as soon as its file is analysed, so a run that is killed, hangs or crashes on one
// file keeps every row finished before it. When the run ends, the export is written whole in the
// list's order and takes its own name.
#include <cstdio>
#include <memory>
#include <string>

#include "list/FileList.h"
#include "list/ListAnalysis.h"

namespace mv {

// The temporary name of an export being written: what an interrupted run leaves behind.
std::string PartialExportName(const std::string& name);

class BatchExport : public ListAnalysisObserver {
 public:
  // Starts the export name (a path) under its temporary name, with the header line.
  BatchExport(const FileList& list, std::string name);
  ~BatchExport() override;

  void AfterRowAdded() override;
  // Writes the whole export and renames it to its name; false when it cannot be written.
  bool Finish();

 private:
  const FileList& list_;
  std::string name_;
  bool columnLayout_;
  std::FILE* partial_ = nullptr;
};

}  // namespace mv
