#pragma once
// Analysing files into the file list: the analysis options come from the check boxes and settings of
// the moment (or from the caller), the analysis' messages are shown in the language of the moment (a
// box in the window, standard error in a batch run), and each finished record becomes a row.
#include <functional>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "list/FileList.h"

namespace mv {

// What a window wants to hear while files are analysed into its list; every call may be ignored.
// Every call comes on the thread that runs the ListAnalysis, whatever threads analyse the files.
class ListAnalysisObserver {
 public:
  virtual ~ListAnalysisObserver() = default;
  virtual void BeforeRowAdded() {}
  virtual void AfterRowAdded() {}
  // count more files are about to be analysed (a folder's walk is done, or given files are).
  virtual void FilesToAnalyse(size_t /*count*/) {}
  // A path gave no row: a file (reason is the last of its messages, empty when it had none), a
  // folder that cannot be listed, or a path that cannot be looked at (with the system's reason).
  virtual void FileNotAnalysed(const sys::WidePath& /*path*/, const std::string& /*reason*/) {}
  // Asked between files; true stops the run.
  virtual bool Cancelled() { return false; }
  // The user answered Cancel to a message that offers silence: whoever owns the settings may turn
  // silent mode on for the files that follow.
  virtual void SilenceAsked() {}
};

// The options of the analysis as the settings stand now.
AnalysisOptions CurrentAnalysisOptions();

// The threads a scan analyses files on: the setting, or one per core when it names none.
unsigned CurrentAnalysisJobs();

class ListAnalysis {
 public:
  // jobs: the threads that analyse the files of a folder or a list (see AnalyseInOrder).
  ListAnalysis(FileList& list, const AnalysisServices& services, ListAnalysisObserver* observer = nullptr,
               unsigned jobs = 1)
      : list_(list), services_(services), observer_(observer ? observer : &silent_), jobs_(jobs) {}

  // Analyses one file into the list (see AnalyseResult); its row becomes the list's current row.
  int AnalyseFile(const sys::WidePath& path, bool saveHeader);
  // Analyses the files into the list in their order, on the analysis' threads.
  void AnalyseFiles(const std::vector<sys::WidePath>& files, bool saveHeader);
  // Analyses every listed file of a folder (and, when recursive, of its subfolders) into the list,
  // in the order of the folder walk.
  void ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader);
  // A path from the command line, a hand-off or a drop: a folder is scanned (recursively when the
  // ChScanRec box is ticked), anything else analysed as a file; an empty path or one that does not
  // exist is handed to the observer as not analysed. Returns the row the window should select, -1
  // when the list has none.
  int AnalysePath(const sys::WidePath& path, bool saveHeader = false);

  // The options each analysis starts with, asked for at its start; CurrentAnalysisOptions unless set.
  void SetOptions(std::function<AnalysisOptions()> options) { options_ = std::move(options); }

 private:
  FileList& list_;
  const AnalysisServices& services_;
  // Shows the messages of a finished analysis and adds its row; returns its result.
  int Add(const sys::WidePath& path, FileAnalysis&& done);
  // Shows the messages in their order; once silent, those that offer silence are left out.
  void ShowMessages(const std::vector<AnalysisMessage>& messages);

  ListAnalysisObserver silent_;
  ListAnalysisObserver* observer_;
  unsigned jobs_;
  std::function<AnalysisOptions()> options_ = CurrentAnalysisOptions;
};

}  // namespace mv
