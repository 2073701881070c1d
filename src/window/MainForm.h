#pragma once
// The main window: the media files page with the file list, its details lines and the buttons and
// check boxes above it, and the page of installed codecs. Analyses run on threads of their own; while
// one runs the window stays usable, shows the rows as they arrive with a count, keeps the messages in
// the status area, and Escape stops it.
#include <QByteArray>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sys/WidePath.h"
#include "list/FileList.h"
#include "core/Analysis.h"
#include "window/MainFormDialogs.h"
#include "window/MissingDecodersBox.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;
class QShortcut;
class QTabWidget;
class QTreeView;

namespace mv {

class TFileListModel;
class TScanMessages;
class TScanRunner;

class TMainForm final : public QWidget {
 public:
  // The window shows list and analyses into it with services.
  TMainForm(FileList& list, const AnalysisServices& services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The window's captions, hints and the list's font from the language texts and settings; run after
  // every language load.
  void ApplyLanguageTexts();
  // The check boxes from CheckBoxes().
  void ShowCheckBoxStates();
  // Window bounds from MainWindowBounds(), fitted to the screens / back into it.
  void ApplyStoredBounds();
  void StoreBounds() const;

  // Starts analysing the paths (files or folders) in one run that Escape stops; the last becomes the
  // last folder, and when the run ends the window comes to the front, then afterwards runs. While an
  // analysis runs they wait for its end.
  void ExecCmdLine(const std::vector<sys::WidePath>& paths, std::function<void()> afterwards = nullptr);
  // The command line's paths, analysed once the event loop runs and the window shows; the first row
  // is selected then.
  void PostCommandLine(std::vector<sys::WidePath> paths);
  // A message from a later start of the program.
  void ReceiveHandOff(const QByteArray& message);

  // The buttons.
  void SelFileBtnClick();
  void SelDirBtnClick();
  void OptionsBtnClick();
  void ExpFileListBtnClick();
  void AboutBtnClick();
  void CloseBtnClick();

  // What the Options and About buttons show; installed by their dialogs.
  void SetOptionsDialog(std::function<void()> show) { showOptions_ = std::move(show); }
  void SetAboutDialog(std::function<void()> show) { showAbout_ = std::move(show); }
  // Replaces the file dialogs (tests).
  void SetDialogs(std::unique_ptr<TMainFormDialogs> dialogs) { dialogs_ = std::move(dialogs); }
  TMainFormDialogs& Dialogs() { return *dialogs_; }
  // GStreamer's plugin installer unless replaced (tests, the screenshots).
  void SetPluginInstaller(PluginInstaller installer) { pluginInstaller_ = std::move(installer); }
  // Called after the window took a newly loaded language's texts: the codecs page and the dialogs
  // follow it.
  void FollowLanguage(std::function<void()> apply) { languageFollowers_.push_back(std::move(apply)); }

  QWidget* PageCodecs() const { return pageCodecs_; }
  FileList& List() { return list_; }
  // The selected row, -1 for none.
  int SelectedRow() const;
  void SelectRow(int row);
  // True while an analysis runs.
  bool Busy() const { return busy_; }
  // The messages of the last analysis.
  TScanMessages& Messages() { return *messages_; }

  // The smallest client area the controls are laid out for (wider when the captions need it).
  static constexpr int kMinWidth = 632;
  static constexpr int kMinHeight = 220;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPageAVI();
  void BuildDetails(QWidget* page);
  void ConnectList();
  void FormResize();
  // Places the buttons and check boxes above the list, as wide as their captions need.
  void LayoutTopArea();
  void ApplyColumnWidths();
  // The columns as wide as their captions and cells, on a list whose widths nobody has set.
  void FitColumnsToContent();
  int LastShownColumn() const;
  void BringToFront();

  // Which row is selected while the rows of an analysis come in.
  enum class RowSelection { Unchanged, EachNewRow, FirstRow };
  // Starts analysing the paths (files, and folders walked as the ChScanRec box says); then runs when
  // it has ended, stopped or not. False when one already runs.
  bool StartScan(std::vector<sys::WidePath> paths, bool saveHeader, RowSelection selection, std::function<void()> then);
  void ScanFileDone(const sys::WidePath& path, FileAnalysis&& done);
  void ScanEnded();
  void StopScan();
  void ShowProgress();
  void SetBusy(bool busy);
  void RunQueuedHandOff();

  void LVChange();
  void ClearDetails();
  bool LVKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void DeleteSelectedRow();
  void LVDblClick();
  void LVColumnRightClick(int column);
  void CopyinfotoclipboardClick();
  // The selected file's missing decoders: to GStreamer's plugin installer, or shown with the command.
  void InstallMissingDecodersClick();
  MissingDecoders SelectedMissingDecoders() const;
  void OpenLinkOrComplain(const std::string& link);
  void AddFilesAndSelect(const std::vector<sys::WidePath>& paths, bool saveHeader, bool selectFirstRow);

  FileList& list_;
  const AnalysisServices& services_;
  TFileListModel* model_ = nullptr;
  std::unique_ptr<TMainFormDialogs> dialogs_;
  PluginInstaller pluginInstaller_ = &StartFrameworkPluginInstaller;
  std::function<void()> showOptions_;
  std::function<void()> showAbout_;
  std::vector<std::function<void()>> languageFollowers_;

  QTabWidget* pages_ = nullptr;
  QWidget* pageAVI_ = nullptr;
  QWidget* pageCodecs_ = nullptr;
  QTreeView* lv_ = nullptr;
  QPushButton* selFileBtn_ = nullptr;
  QPushButton* selDirBtn_ = nullptr;
  QPushButton* optionsBtn_ = nullptr;
  QPushButton* expFileListBtn_ = nullptr;
  QPushButton* aboutBtn_ = nullptr;
  QPushButton* closeBtn_ = nullptr;
  std::array<QCheckBox*, 6> checkBoxes_{};
  QLineEdit* fDetails_ = nullptr;
  QLineEdit* vDetails_ = nullptr;
  QComboBox* aDetails_ = nullptr;
  QPushButton* fWebBtn_ = nullptr;
  QPushButton* vWebBtn_ = nullptr;
  QPushButton* aWebBtn_ = nullptr;
  QMenu* popupMenuFL_ = nullptr;
  QAction* installDecoders_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* messagesBtn_ = nullptr;
  QShortcut* escape_ = nullptr;
  TScanRunner* scan_ = nullptr;
  std::unique_ptr<TScanMessages> messages_;

  bool busy_ = false;
  bool quitRequested_ = false;
  int rowsAddedInRun_ = 0;
  RowSelection selection_ = RowSelection::Unchanged;
  std::function<void()> afterScan_;
  bool applyingWidths_ = false;
  bool draggingHeader_ = false;
  bool userSetWidths_ = false;
  std::deque<std::vector<sys::WidePath>> queuedHandOffs_;
};

}  // namespace mv
