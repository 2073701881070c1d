#pragma once
// The messages of an analysis run in the window. The first one that is to be shown comes in a box
// that does not stop anything: the scan goes on and the window stays usable. Once that box is out,
// no further box comes in the same run, whatever the answer (Cancel on a message that offers it
// turns silent mode on, as it always did); every message of the run is kept, counted in the status
// area and listed on demand.
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "core/Analysis.h"

#include <QMessageBox>
#include <QPlainTextEdit>
class QPushButton;
class QWidget;

namespace mv {

class TScanMessages {
 public:
  // window: the parent of the box and the list; button: the status area's count, which opens the list.
  TScanMessages(QWidget* window, QPushButton* button);

  // A new run: the messages of the last are let go and a box may come again (unless one is still open).
  void StartRun();
  void Add(const AnalysisMessage& message);
  int Count() const { return static_cast<int>(texts_.size()); }
  const std::vector<std::string>& Texts() const { return texts_; }
  // The box out now, if any.
  QMessageBox* Box() const { return box_; }
  // Opens the list of this run's messages, a window that does not stop the rest.
  void ShowList();
  // The count's caption, after a language load.
  void ApplyLanguageTexts();

 private:
  void ShowBox(const AnalysisMessage& message);

  QWidget* window_;
  QPushButton* button_;
  std::vector<std::string> texts_;
  bool boxShownInRun_ = false;
  QPointer<QMessageBox> box_;
  QPointer<QPlainTextEdit> list_;  // the open list's text
};

}  // namespace mv
