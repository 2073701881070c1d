#pragma once
// Analysing files into the file list: the analysis options come from the check boxes and settings of
// the moment, the analysis' messages are shown (a box in the window, standard error in a batch run),
// and each finished record becomes a row.
#include <functional>
#include <string>

#include "core/Analysis.h"
#include "ui/FileList.h"

namespace mv {

// What a window wants to hear while files are analysed into its list; every call may be ignored.
class ListAnalysisObserver {
 public:
  virtual ~ListAnalysisObserver() = default;
  virtual void BeforeRowAdded() {}
  virtual void AfterRowAdded() {}
  // A file gave no row; reason is the last of its messages (empty when it had none).
  virtual void FileNotAnalysed(const sys::WidePath& /*path*/, const std::string& /*reason*/) {}
  // Asked between files; true stops the run.
  virtual bool Cancelled() { return false; }
};

// The options of the analysis as the settings stand now.
AnalysisOptions CurrentAnalysisOptions();

class ListAnalysis {
 public:
  ListAnalysis(FileList& list, const AnalysisServices& services, ListAnalysisObserver* observer = nullptr)
      : list_(list), services_(services), observer_(observer ? observer : &silent_) {}

  // Analyses one file into the list (see AnalyseResult); its row becomes the list's current row.
  int AnalyseFile(const sys::WidePath& path, bool saveHeader);
  // Analyses every listed file of a folder (and, when recursive, of its subfolders) into the list.
  void ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader);
  // A path from the command line, a hand-off or a drop: a folder is scanned (recursively when the
  // ChScanRec box is ticked), anything else analysed as a file; an empty path or one that does not
  // exist is let go. Returns the row the window should select, -1 when the list has none.
  int AnalysePath(const sys::WidePath& path, bool saveHeader = false);

 private:
  FileList& list_;
  const AnalysisServices& services_;
  ListAnalysisObserver silent_;
  ListAnalysisObserver* observer_;
};

}  // namespace mv
