#pragma once
// The export of a batch run, written as the run goes: each row is appended to a temporary file of
// this run's own (created exclusively beside the export, so that two runs in one folder never write
// into each other's file) as soon as its file is analysed, so a run that is killed, hangs or crashes
// on one file keeps every row finished before it. When the run ends, the export is written whole in
// the list's order into that file, which then takes the export's name in one rename: the export's
// name always holds a whole export, the earlier one until the new one is complete.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "list/FileList.h"
#include "list/ListAnalysis.h"

namespace mv {

class BatchExport : public ListAnalysisObserver {
 public:
  // Starts the export name (a path) under a temporary name of its own, with the header line.
  BatchExport(const FileList& list, std::string name);
  ~BatchExport() override;
  BatchExport(const BatchExport&) = delete;
  BatchExport& operator=(const BatchExport&) = delete;

  void AfterRowAdded() override;
  // Counts the paths the run could not analyse.
  void FileNotAnalysed(const sys::WidePath& path, const std::string& reason) override;

  // The temporary file's name (what an interrupted run leaves behind); empty when none could be made.
  const std::string& PartialName() const { return partialName_; }
  size_t NotAnalysed() const { return notAnalysed_; }

  // Writes the whole export and gives it its name. False, with the reason, when it is not written:
  // the file cannot be written whole, or nothing could be analysed (paths failed and no row came).
  // The earlier export under the name is then left as it was, and the temporary file is removed.
  bool Finish(std::string* reason = nullptr);

 private:
  bool Fail(std::string* reason, const std::string& why);
  // True when the temporary file holds the header and then every row of the list in its order.
  bool AppendedInListOrder() const;

  const FileList& list_;
  std::string name_;
  std::string partialName_;
  int openError_ = 0;  // errno of the temporary file's creation
  bool columnLayout_;
  std::FILE* partial_ = nullptr;
  size_t notAnalysed_ = 0;
  // The rows as they were appended, while every append was written whole; cleared for good once one
  // was not. When the list holds these rows in this order at the end (the usual case: files are
  // analysed in the list's order), the temporary file holds the whole export already.
  std::vector<const FileRow*> appended_;
  bool appendsWhole_ = true;
};

}  // namespace mv
