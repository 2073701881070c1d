#pragma once
// The codecs page of the main window (PageCodecs): one kind of installed codec or element at a time,
// chosen with four radio buttons, in the list LVvc that sorts by any column (the selected row stays
// selected), shows the rows a filter field lets through, exports the shown rows to a file, and
// disables or enables the selected entry from its context menu (video codecs and playback elements
// only).
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "list/CodecList.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;
class QWidget;

namespace mv {

class TCodecListModel;
class TCodecFilterModel;

class TCodecsPage final : public QObject {
 public:
  // Asks for the export file's name, proposing one; nothing when the user cancels.
  using ChooseExportFile = std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)>;

  // Builds the page's controls into page, which must already sit in the main window's page control.
  TCodecsPage(QWidget* page, ChooseExportFile chooseExportFile);
  ~TCodecsPage() override;

  void ApplyLanguageTexts();

  // Rebuilds the list for the checked kind when the codecs page is the active page (page change and
  // radio button clicks).
  void PCChange();
  void LVvcColumnClick(int column);
  void LVvcChange();
  void ExpVCListBtnClick();
  void DisableClick();
  void EnableClick();

  QTreeView* LVvc() const { return lvvc_; }
  QMenu* PopupMenuCF() const { return popupMenuCF_; }
  QAction* Disable() const { return disable_; }
  QAction* Enable() const { return enable_; }
  QRadioButton* RadioButton(CodecKind kind) const { return radioButtons_[static_cast<size_t>(kind)]; }
  QPushButton* ExpVCListBtn() const { return expVCListBtn_; }
  QLineEdit* FilterField() const { return filterField_; }
  const CodecList& List() const { return list_; }
  // True while the list has a context menu.
  bool HasContextMenu() const { return contextMenuAttached_; }

 private:
  CodecKind CheckedKind() const;
  int SelectedRow() const;
  void ShowSortIndicator();
  void ShowContextMenu(const QPoint& position);
  void MarkSelectedRow(bool disable);

  QWidget* page_;
  QTabWidget* pageControl_ = nullptr;
  ChooseExportFile chooseExportFile_;
  CodecList list_;
  TCodecListModel* model_ = nullptr;
  TCodecFilterModel* shownRows_ = nullptr;
  QGroupBox* groupBox1_ = nullptr;
  std::array<QRadioButton*, kCodecKindCount> radioButtons_{};
  QPushButton* expVCListBtn_ = nullptr;
  QLineEdit* filterField_ = nullptr;
  QTreeView* lvvc_ = nullptr;
  QMenu* popupMenuCF_ = nullptr;
  QAction* disable_ = nullptr;
  QAction* enable_ = nullptr;
  bool contextMenuAttached_ = false;
};

}  // namespace mv
