/*
 * Builds the codecs page inside a given widget: kind radio buttons, a filter field, an export
 * button and a tree view over a CodecList. The list holds the rows. TCodecListModel shows them to
 * Qt, and TCodecFilterModel hides the rows the filter text rejects, so view rows must be mapped to
 * list rows before any list call. Choosing a kind, or bringing the page's tab to the front,
 * rebuilds the list and resets the model. Column clicks sort the list in place while the selection
 * stays on the same entries, and the context menu marks the selected row disabled or enabled.
 */
#include "window/CodecsPageForm.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "settings/LangTexts.h"
#include "inventory/CodecMarkers.h"
#include "settings/Settings.h"
#include "list/FileListExport.h"

namespace mv {
namespace {

// The language text n, or the form's own text while no language is loaded.
QString Caption(TextId n, const char* formText) {
  const std::string& text = LangText(n);
  // The fallback may carry an '&' accelerator, as in "&Export List".
  return text.empty() ? QString::fromUtf8(formText) : QString::fromStdString(text);
}

// The columns' language texts follow each other from kCodecsColumnIdentifier, in this order.
struct ColumnForm {
  const char* caption;
  int width;
};
// Widths are the view's starting column widths in pixels. Column 0 may grow at each build, and the
// last column stretches with the view.
constexpr std::array<ColumnForm, kCodecColumnCount> kColumns = {{
    {"Id", 55}, {"State", 60}, {"Name", 190}, {"Version", 70}, {"Company", 120}, {"Filename", 400},
}};

struct RadioForm {
  const char* name;
  TextId caption;
  TextId hint;
  const char* formCaption;
};
// The order follows CodecKind's values, since CheckedKind casts the index to a kind; the last
// entry stands for Dmo.
constexpr std::array<RadioForm, kCodecKindCount> kRadios = {{
    {"RBvideo", TextId::kVideoCodecsRadio, TextId::kVideoCodecsRadioHint, "Video"},
    {"RBaudio", TextId::kAudioCodecsRadio, TextId::kAudioCodecsRadioHint, "Audio"},
    {"RBdsf", TextId::kPlaybackElementsRadio, TextId::kPlaybackElementsRadioHint, "DirectShow filters"},
    {"RBdmo", TextId::kOtherElementsRadio, TextId::kOtherElementsRadioHint, "DirectX Media Object"},
}};

}  // namespace

// LVvc's rows: the rows of the CodecList, as they stand.
class TCodecListModel final : public QAbstractTableModel {
 public:
  TCodecListModel(const CodecList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(list_.Rows().size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kCodecColumnCount; }

  QVariant data(const QModelIndex& index, int role) const override {
    // The tip shows a text that its column is too narrow for in full.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= rowCount(QModelIndex()))
      return {};
    // Column 0 is the row's caption and column c beyond it is subItems[c - 1], so subItems needs
    // kCodecColumnCount - 1 entries. For example, column 5 (Filename) reads subItems[4].
    const CodecRow& row = list_.Rows()[static_cast<size_t>(index.row())];
    const std::string& text = index.column() == 0 ? row.caption : row.subItems[static_cast<size_t>(index.column() - 1)];
    return QString::fromStdString(text);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kCodecColumnCount)
      return {};
    // Header texts are consecutive TextIds: section 3 reads kCodecsColumnIdentifier + 3 and falls
    // back to "Version".
    const auto text = static_cast<TextId>(static_cast<int>(TextId::kCodecsColumnIdentifier) + section);
    return Caption(text, kColumns[static_cast<size_t>(section)].caption);
  }

  void Reset() {
    // The list is rebuilt outside the model, so a full reset is the views' only notice; it drops
    // the selection and all persistent indexes.
    beginResetModel();
    endResetModel();
  }
  // Runs sort over the rows; the view's selection and current row move with their rows.
  void Resort(const std::function<void()>& sort) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entries;
    // Before the sort, each persistent index is remembered by its row's entry, the key that
    // survives reordering.
    for (const QModelIndex& index : before) entries.push_back(list_.Rows()[static_cast<size_t>(index.row())].entry);
    sort();
    std::unordered_map<int, int> rowOfEntry;
    // Entries are taken as unique; a repeated entry would keep only its last row.
    for (size_t row = 0; row < list_.Rows().size(); ++row) rowOfEntry[list_.Rows()[row].entry] = static_cast<int>(row);
    QModelIndexList after;
    // at() throws if an entry from before the sort is missing afterwards, so sort must only
    // reorder rows. For example, an index on entry 7 at row 2 that moves to row 0 becomes index(0,
    // same column).
    for (qsizetype i = 0; i < before.size(); ++i) after << index(rowOfEntry.at(entries[static_cast<size_t>(i)]), before[i].column());
    // The view's selection and current index are held as persistent indexes, so moving them here
    // keeps them on the same codecs.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }
  // row is a list row. The proxy maps the signal to its own rows for the view.
  void RowChanged(int row) { Q_EMIT dataChanged(index(row, 0), index(row, kCodecColumnCount - 1)); }
  void HeadersChanged() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, kCodecColumnCount - 1); }

 private:
  const CodecList& list_;
};

// The rows the filter field lets through, in the list's own order.
class TCodecFilterModel final : public QSortFilterProxyModel {
 public:
  TCodecFilterModel(const CodecList& list, QObject* parent) : QSortFilterProxyModel(parent), list_(list) {}

  void SetFilter(const QString& text) {
    // Kept as std::string so the same text reaches CodecRowMatches and the export.
    filter_ = text.toStdString();
    // Makes the proxy run filterAcceptsRow again for every source row.
    invalidateFilter();
  }
  const std::string& Filter() const { return filter_; }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    // Row numbers are the list's own, since the source model has one row per list row; a row past
    // the end is rejected.
    return !parent.isValid() && row < static_cast<int>(list_.Rows().size()) &&
           CodecRowMatches(list_.Rows()[static_cast<size_t>(row)], filter_);
  }

 private:
  const CodecList& list_;
  std::string filter_;
};

// The page's widgets are children of page_, and this object is a child of page_ too, so they all
// go when the page is deleted.
TCodecsPage::TCodecsPage(QWidget* page, ChooseExportFile chooseExportFile)
    : QObject(page), page_(page), chooseExportFile_(std::move(chooseExportFile)) {
  groupBox1_ = new QGroupBox(page_);
  groupBox1_->setObjectName(QStringLiteral("GroupBox1"));
  auto* radios = new QHBoxLayout(groupBox1_);
  for (size_t i = 0; i < kRadios.size(); ++i) {
    auto* button = new QRadioButton(groupBox1_);
    button->setObjectName(QString::fromLatin1(kRadios[i].name));
    radios->addWidget(button);
    // PCChange reads the checked kind itself, so the same lambda serves every radio.
    QObject::connect(button, &QRadioButton::clicked, this, [this] { PCChange(); });
    radioButtons_[i] = button;
  }
  // Video is checked from the start, so the first build has a kind.
  radioButtons_[0]->setChecked(true);

  expVCListBtn_ = new QPushButton(page_);
  expVCListBtn_->setObjectName(QStringLiteral("ExpVCListBtn"));
  QObject::connect(expVCListBtn_, &QPushButton::clicked, this, [this] { ExpVCListBtnClick(); });

  filterField_ = new QLineEdit(page_);
  filterField_->setObjectName(QStringLiteral("CodecFilter"));
  filterField_->setClearButtonEnabled(true);
  filterField_->setMinimumWidth(180);

  // The model and the filter both read list_ directly. The view is set on the proxy, so its
  // indexes are proxy indexes.
  model_ = new TCodecListModel(list_, this);
  shownRows_ = new TCodecFilterModel(list_, this);
  shownRows_->setSourceModel(model_);
  // Each keystroke filters again at once.
  QObject::connect(filterField_, &QLineEdit::textChanged, this, [this](const QString& text) { shownRows_->SetFilter(text); });
  lvvc_ = new QTreeView(page_);
  lvvc_->setObjectName(QStringLiteral("LVvc"));
  lvvc_->setModel(shownRows_);
  lvvc_->setRootIsDecorated(false);
  lvvc_->setUniformRowHeights(true);
  lvvc_->setAllColumnsShowFocus(true);
  lvvc_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Single selection: SelectedRow and the menu act on one row only.
  lvvc_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvvc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Header clicks reach LVvcColumnClick, which sorts the list; ShowSortIndicator then draws the
  // list's sort state.
  lvvc_->header()->setSectionsClickable(true);
  lvvc_->header()->setSortIndicatorShown(true);
  lvvc_->header()->setStretchLastSection(true);
  for (size_t i = 0; i < kColumns.size(); ++i) lvvc_->setColumnWidth(static_cast<int>(i), kColumns[i].width);
  QObject::connect(lvvc_->header(), &QHeaderView::sectionClicked, this, [this](int column) { LVvcColumnClick(column); });
  // The selection model exists only once setModel has run, so this connection must come after it.
  QObject::connect(lvvc_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LVvcChange(); });

  popupMenuCF_ = new QMenu(lvvc_);
  popupMenuCF_->setObjectName(QStringLiteral("PopupMenuCF"));
  disable_ = popupMenuCF_->addAction(QString());
  disable_->setObjectName(QStringLiteral("Disable"));
  enable_ = popupMenuCF_->addAction(QString());
  enable_->setObjectName(QStringLiteral("Enable"));
  QObject::connect(disable_, &QAction::triggered, this, [this] { DisableClick(); });
  QObject::connect(enable_, &QAction::triggered, this, [this] { EnableClick(); });
  // ShowContextMenu opens the menu only for kinds whose rows can be disabled.
  lvvc_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(lvvc_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& position) { ShowContextMenu(position); });

  auto* top = new QHBoxLayout;
  top->addWidget(groupBox1_);
  top->addStretch();
  top->addWidget(filterField_, 1, Qt::AlignBottom);
  top->addWidget(expVCListBtn_, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(page_);
  layout->addLayout(top);
  layout->addWidget(lvvc_, 1);

  // The page control this page sits in: its page changes rebuild the list.
  for (QWidget* w = page_->parentWidget(); w && !pageControl_; w = w->parentWidget())
    pageControl_ = qobject_cast<QTabWidget*>(w);
  // The tab widget is the nearest ancestor of that type, which need not be the direct parent. Any
  // tab change calls PCChange, which builds only when this page is current; with no tab widget
  // found, every PCChange builds.
  if (pageControl_) QObject::connect(pageControl_, &QTabWidget::currentChanged, this, [this] { PCChange(); });
  // Only texts are set here; the first list build waits for PCChange.
  ApplyLanguageTexts();
}

TCodecsPage::~TCodecsPage() = default;

void TCodecsPage::ApplyLanguageTexts() {
  for (size_t i = 0; i < kRadios.size(); ++i) {
    radioButtons_[i]->setText(Caption(kRadios[i].caption, kRadios[i].formCaption));
    // Hints have no fallback: an empty language text leaves no tooltip.
    radioButtons_[i]->setToolTip(QString::fromStdString(LangText(kRadios[i].hint)));
  }
  expVCListBtn_->setText(Caption(TextId::kExportListCaption, "&Export List"));
  expVCListBtn_->setToolTip(QString::fromStdString(LangText(TextId::kExportListHint)));
  filterField_->setPlaceholderText(QString::fromStdString(LangText(TextId::kCodecsFilterPlaceholder)));
  filterField_->setToolTip(QString::fromStdString(LangText(TextId::kCodecsFilterHint)));
  disable_->setText(Caption(TextId::kDisableMenuItem, "&Disable"));
  enable_->setText(Caption(TextId::kEnableMenuItem, "&Enable"));
  // The model supplies header texts on request, so this signal makes the view fetch the new ones.
  model_->HeadersChanged();
}

CodecKind TCodecsPage::CheckedKind() const {
  // The last radio is never tested: when none of the others is checked, the kind is Dmo.
  for (size_t i = 0; i + 1 < radioButtons_.size(); ++i)
    if (radioButtons_[i]->isChecked()) return static_cast<CodecKind>(i);
  return CodecKind::Dmo;
}

int TCodecsPage::SelectedRow() const {
  const QModelIndexList rows = lvvc_->selectionModel()->selectedRows();
  // The first selected view row is mapped through the filter to its list row; the result is -1
  // when nothing is selected.
  return rows.isEmpty() ? -1 : shownRows_->mapToSource(rows.first()).row();
}

void TCodecsPage::ShowSortIndicator() {
  const CodecSortState& sort = list_.SortState();
  // sortColumn indexes sortDescending, so it must be a valid column whenever the indicator is
  // drawn.
  lvvc_->header()->setSortIndicator(sort.sortColumn, sort.sortDescending[static_cast<size_t>(sort.sortColumn)]
                                                         ? Qt::DescendingOrder
                                                         : Qt::AscendingOrder);
}

void TCodecsPage::PCChange() {
  // Returns at once unless this page is the current tab, so tab changes away from it leave the
  // list alone.
  if (pageControl_ && pageControl_->currentWidget() != page_) return;
  const CodecKind kind = CheckedKind();
  // The Dmo radio is disabled whenever ChDisableDMO is set at a build; nothing here enables it
  // again.
  if (AppSettings().ChDisableDMO) RadioButton(CodecKind::Dmo)->setEnabled(false);  // for the rest of the run
  list_.Build(kind);
  // Whether the context menu may open is decided for each kind at every build.
  contextMenuAttached_ = CanBeDisabled(kind);
  // The reset comes after Build so that the views read the new rows.
  model_->Reset();
  // The identifiers differ in length by kind ("H264", "0x0055.a", an element's name): the column is
  // as wide as the longest, never narrower than its designed width.
  lvvc_->resizeColumnToContents(0);
  // For example, contents that need 40 pixels keep 55, and contents that need 90 get 90.
  lvvc_->setColumnWidth(0, std::max(lvvc_->columnWidth(0), kColumns[0].width));
  ShowSortIndicator();
}

void TCodecsPage::LVvcColumnClick(int column) {
  // ColumnClick sorts by the clicked column inside Resort; the indicator then shows the list's
  // updated sort state.
  model_->Resort([&] { list_.ColumnClick(column); });
  ShowSortIndicator();
  const QModelIndexList selected = lvvc_->selectionModel()->selectedRows();
  // Scrolls so the selected row, which may have moved, stays in sight.
  if (!selected.isEmpty()) lvvc_->scrollTo(selected.first());
}

void TCodecsPage::LVvcChange() {
  const int row = SelectedRow();
  // With no selection, the menu items keep their last enabled state.
  if (row < 0) return;
  disable_->setEnabled(list_.CanDisable(row));
  enable_->setEnabled(list_.CanEnable(row));
}

void TCodecsPage::ShowContextMenu(const QPoint& position) {
  // Not opened for kinds whose rows cannot be disabled, as decided in PCChange.
  if (!contextMenuAttached_) return;
  // For a scroll area, customContextMenuRequested gives the position in viewport coordinates,
  // hence the viewport's mapping.
  popupMenuCF_->popup(lvvc_->viewport()->mapToGlobal(position));
}

void TCodecsPage::DisableClick() { MarkSelectedRow(true); }

void TCodecsPage::EnableClick() { MarkSelectedRow(false); }

void TCodecsPage::MarkSelectedRow(bool disable) {
  const int row = SelectedRow();
  if (row < 0) return;
  if (disable)
    list_.Disable(row);
  else
    list_.Enable(row);
  // row is a list row. RowChanged reports it on the source model, and the proxy maps it for the
  // view.
  model_->RowChanged(row);
  // After clearing, the next menu action needs a new selection; until then LVvcChange returns
  // early.
  lvvc_->clearSelection();
}

void TCodecsPage::ExpVCListBtnClick() {
  // Without a chooser, the button does nothing.
  if (!chooseExportFile_) return;
  const auto file = chooseExportFile_(page_, QString::fromStdString(CodecExportFileName(CheckedKind())));
  // When no file was chosen, nothing is written.
  if (!file) return;
  // The chosen name is turned into bytes with Qt's file name encoding before it becomes a
  // WidePath. The export is given the filter field's current text.
  SaveExport(sys::FromNative(QFile::encodeName(*file).toStdString()), list_.ExportText(shownRows_->Filter()));
}

}  // namespace mv
