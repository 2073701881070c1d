/*
 * TMainForm is the main window. Its media page holds six buttons, six option check boxes bound to
 * settings, the list view LV over the shared FileList, and three details lines with web buttons;
 * the codecs page tab and a status corner sit beside it. Analyses run through TScanRunner, which
 * hands each finished file to ScanFileDone and the run's end to ScanEnded, where a one-shot
 * continuation and any queued hand-offs run. While busy_ is set, the buttons, drops, deletes and
 * dialogs are refused, and hand-offs wait in a queue. Column widths pass between the header and
 * the list, with flags that tell the user's drags from widths set in code.
 */
#include "window/MainForm.h"
#include "text/TextField.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "core/Analysis.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/TextFormat.h"
#include "sys/Clipboard.h"
#include "sys/MessageService.h"
#include "sys/Shell.h"
#include "list/ColumnRemoval.h"
#include "list/DetailsLines.h"
#include "window/FileDialogFilter.h"
#include "list/FileListExport.h"
#include "window/HandOff.h"
#include "list/ListKeys.h"
#include "app/LoadLanguage.h"
#include "window/WindowPlacement.h"
#include "window/MainFormListModel.h"
#include "window/MainFormRowIcons.h"
#include "window/MissingDecodersBox.h"
#include "window/ScanMessages.h"
#include "window/ScanRunner.h"
#include "codecdb/ExtensionList.h"
#include "list/ListAnalysis.h"

namespace mv {
namespace {

QString Text(TextId id) { return QString::fromStdString(LangText(id)); }

// File names travel as the file system's bytes, so names that are not UTF-8 survive.
sys::WidePath FromQtPath(const QString& path) { return sys::FromNative(QFile::encodeName(path).toStdString()); }
// This is the reverse of FromQtPath: the native bytes are decoded with Qt's file name codec, for
// dialogs and QDir.
QString ToQtPath(const sys::WidePath& path) { return QFile::decodeName(QByteArray::fromStdString(sys::ToNative(path))); }

// The controls above the list have these places (page coordinates): two rows of three buttons, then
// two columns of three check boxes. Captions longer than these places make them wider and push
// what is right of them further right.
constexpr int kButtonWidth = 86;
constexpr int kButtonHeight = 25;
constexpr int kButtonLeft = 8;
constexpr int kButtonGap = 4;
// There are two button rows, 28 apart, each with a height of kButtonHeight.
constexpr int kButtonTops[2] = {5, 33};
constexpr int kCheckBoxHeight = 18;
constexpr int kCheckBoxTops[3] = {5, 23, 41};
// Each entry is a column's minimum left and width. LayoutTopArea widens a column to its captions'
// size hints and can move it further right.
constexpr int kCheckBoxColumns[2][2] = {{286, 196}, {486, 131}};  // left, width
constexpr int kCheckBoxGap = 4;
// This is the gap between the third button and the first check box column. With default 86-wide
// buttons, 8+3*86+2*4+12=286, which is exactly the first column's designed left.
constexpr int kButtonsToCheckBoxes = 12;
// This is the room kept right of the last check box column when LayoutTopArea sets the window's
// minimum width.
constexpr int kRightMargin = 15;

// The six boxes of the first page: their settings, language texts and places.
struct CheckBoxBinding {
  const char* name;
  // This member of CheckBoxStates is the running state: the analysis reads it and can tick it, and
  // ShowCheckBoxStates shows it.
  bool CheckBoxStates::*state;
  // The stored setting is kept as 1 or 0, written by the box's click handler in BuildPageAVI.
  int32_t Settings::*flag;
  TextId caption;
  TextId hint;
  // Column 0 or 1 indexes kCheckBoxColumns, and row 0 to 2 indexes kCheckBoxTops, in
  // LayoutTopArea.
  int column;
  int row;
};

// Order matters here. checkBoxes_[i] is the box built from kCheckBoxes[i], and ShowCheckBoxStates,
// ApplyLanguageTexts and LayoutTopArea all index both arrays by the same i.
constexpr CheckBoxBinding kCheckBoxes[] = {
    {"ChClearList", &CheckBoxStates::ChClearList, &Settings::ChClearList, TextId::kClearListCaption, TextId::kClearListHint, 0, 0},
    {"ChSaveHeader", &CheckBoxStates::ChSaveHeader, &Settings::ChSaveHeader, TextId::kSaveHeaderCaption, TextId::kSaveHeaderHint, 0, 1},
    {"ChHidePath", &CheckBoxStates::ChHidePath, &Settings::ChHidePath, TextId::kHidePathCaption, TextId::kHidePathHint, 0, 2},
    {"ChScanRec", &CheckBoxStates::ChScanRec, &Settings::ChScanRec, TextId::kScanSubfoldersCaption, TextId::kScanSubfoldersHint, 1, 0},
    {"ChSilent", &CheckBoxStates::ChSilent, &Settings::ChSilent, TextId::kSilentCaption, TextId::kSilentHint, 1, 1},
    {"ChFastScan", &CheckBoxStates::ChFastScan, &Settings::ChFastScan, TextId::kFastScanCaption, TextId::kFastScanHint, 1, 2},
};

// A link or file the desktop could not open, now or when its opener ended.
void SayNotOpened() {
  // In silent mode the failure passes without a message box.
  if (!AppSettings().ChSilent) sys::ShowMessage(LangText(TextId::kCannotOpenLink));
}

// The window that follows changes made elsewhere: check boxes the analysis ticks (silent mode after a
// Cancel) and languages loaded.
TMainForm* listeningWindow = nullptr;

}  // namespace

TMainForm::TMainForm(FileList& list, const AnalysisServices& services, QWidget* parent)
    : QWidget(parent), list_(list), services_(services), dialogs_(std::make_unique<TFileDialogs>()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Morvelin"));
  setMinimumSize(kMinWidth, kMinHeight);
  setAcceptDrops(true);

  // The pages are created without a parent, and addTab makes the tab widget their parent. Index 0
  // is the media page and 1 the codecs page, as ApplyLanguageTexts' tab texts assume.
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pageAVI_ = new QWidget;
  pageAVI_->setObjectName(QStringLiteral("PageAVI"));
  pageCodecs_ = new QWidget;
  pageCodecs_->setObjectName(QStringLiteral("PageCodecs"));
  pages_->addTab(pageAVI_, QString());
  pages_->addTab(pageCodecs_, QString());
  // The status area, right of the page tabs: the count of a running analysis and the messages.
  auto* status = new QWidget(pages_);
  auto* statusLayout = new QHBoxLayout(status);
  statusLayout->setContentsMargins(0, 0, 8, 0);
  // The progress label stays hidden until SetBusy(true) shows it.
  progress_ = new QLabel(status);
  progress_->setObjectName(QStringLiteral("ScanProgress"));
  progress_->hide();
  messagesBtn_ = new QPushButton(status);
  messagesBtn_->setObjectName(QStringLiteral("ScanMessagesBtn"));
  messagesBtn_->setFlat(true);
  statusLayout->addWidget(progress_);
  statusLayout->addWidget(messagesBtn_);
  pages_->setCornerWidget(status, Qt::TopRightCorner);
  messages_ = std::make_unique<TScanMessages>(this, messagesBtn_);
  // These two callbacks are the runner's way back into the window: each finished file goes to
  // ScanFileDone and the run's end to ScanEnded. The bool the end callback receives is ignored.
  scan_ = new TScanRunner(services_, {[this](const sys::WidePath& path, FileAnalysis&& done) { ScanFileDone(path, std::move(done)); },
                                      [this](bool) { ScanEnded(); }},
                          this);

  BuildPageAVI();
  ConnectList();
  // The layout runs here with empty captions. ApplyLanguageTexts lays out again once captions
  // exist, since their size hints set the widths.
  LayoutTopArea();

  // Escape stops an analysis wherever the focus is, also in a message box it raised.
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape_->setContext(Qt::ApplicationShortcut);
  // The shortcut stays off until SetBusy(true), so Escape does nothing between analyses.
  escape_->setEnabled(false);
  QObject::connect(escape_, &QShortcut::activated, this, [this] { StopScan(); });

  // The boxes take their current states before the listener is set, so they agree with
  // CheckBoxes() from the start.
  ShowCheckBoxStates();
  // The listener lambdas capture nothing and reach the window only through this pointer, which the
  // destructor clears.
  listeningWindow = this;
  SetCheckBoxListener([] {
    if (listeningWindow) listeningWindow->ShowCheckBoxStates();
  });
  SetLanguageListener([] {
    if (listeningWindow) listeningWindow->ApplyLanguageTexts();
  });
  resize(633, 373);  // the designed client area
}

TMainForm::~TMainForm() {
  delete scan_;  // its thread ends before the list and the window it hands rows to
  scan_ = nullptr;
  // Only the window that registered clears the pointer and the listeners, so another window's
  // registration is left in place.
  if (listeningWindow == this) {
    listeningWindow = nullptr;
    SetCheckBoxListener(nullptr);
    SetLanguageListener(nullptr);
  }
}

// Creates the six buttons and the check boxes without geometry (LayoutTopArea places them), then
// the list view LV, its context menu and the details lines.
void TMainForm::BuildPageAVI() {
  const struct {
    QPushButton* TMainForm::*button;
    const char* name;
    void (TMainForm::*click)();
    int column;
    int row;
  } buttons[] = {
      {&TMainForm::selFileBtn_, "SelFileBtn", &TMainForm::SelFileBtnClick, 0, 0},
      {&TMainForm::selDirBtn_, "SelDirBtn", &TMainForm::SelDirBtnClick, 1, 0},
      {&TMainForm::optionsBtn_, "OptionsBtn", &TMainForm::OptionsBtnClick, 2, 0},
      {&TMainForm::expFileListBtn_, "ExpFileListBtn", &TMainForm::ExpFileListBtnClick, 0, 1},
      {&TMainForm::aboutBtn_, "AboutBtn", &TMainForm::AboutBtnClick, 1, 1},
      {&TMainForm::closeBtn_, "CloseBtn", &TMainForm::CloseBtnClick, 2, 1},
  };
  for (const auto& b : buttons) {
    auto* button = new QPushButton(pageAVI_);
    button->setObjectName(QString::fromLatin1(b.name));
    // The lambda copies the member function pointer, because buttons[] is a local table that ends
    // with this function.
    QObject::connect(button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
    // The button is stored in the member the table names, for example selFileBtn_ for the first
    // entry.
    this->*b.button = button;
  }

  for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
    const CheckBoxBinding& binding = kCheckBoxes[i];
    auto* box = new QCheckBox(pageAVI_);
    box->setObjectName(QString::fromLatin1(binding.name));
    // binding refers into the file-level kCheckBoxes table, which lives as long as the program,
    // unlike the local buttons[] above.
    QObject::connect(box, &QCheckBox::clicked, this, [&binding](bool checked) {
      // A click writes both the running state the analysis reads and the stored setting, as 1 or
      // 0.
      CheckBoxes().*binding.state = checked;
      AppSettings().*binding.flag = checked ? 1 : 0;
    });
    checkBoxes_[i] = box;
  }

  lv_ = new QTreeView(pageAVI_);
  lv_->setObjectName(QStringLiteral("LV"));
  lv_->setRootIsDecorated(false);
  lv_->setItemsExpandable(false);
  lv_->setUniformRowHeights(true);
  lv_->setAllColumnsShowFocus(true);
  lv_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv_->setSelectionMode(QAbstractItemView::SingleSelection);
  lv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv_->setTextElideMode(Qt::ElideRight);
  lv_->setIconSize(QSize(16, 16));
  lv_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches key presses for Delete and the Ctrl letter shortcuts (see LVKeyDown).
  lv_->installEventFilter(this);
  QHeaderView* header = lv_->header();
  header->setStretchLastSection(true);  // the last column takes the room the others leave
  // A zero minimum lets a column be dragged down to nothing.
  header->setMinimumSectionSize(0);
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(0, Qt::AscendingOrder);  // until the first click: by caption, ascending
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  header->viewport()->installEventFilter(this);  // tells the user's drags from the widths set here

  popupMenuFL_ = new QMenu(lv_);
  popupMenuFL_->setObjectName(QStringLiteral("PopupMenuFL"));
  // This is the menu's first action; ApplyLanguageTexts finds it through actions().constFirst() to
  // set its caption.
  QAction* copy = popupMenuFL_->addAction(QString());
  copy->setObjectName(QStringLiteral("Copyinfotoclipboard"));
  QObject::connect(copy, &QAction::triggered, this, [this] { CopyinfotoclipboardClick(); });
  installDecoders_ = popupMenuFL_->addAction(QString());
  installDecoders_->setObjectName(QStringLiteral("InstallMissingDecoders"));
  QObject::connect(installDecoders_, &QAction::triggered, this, [this] { InstallMissingDecodersClick(); });
  QObject::connect(lv_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A click beside the rows opens no menu.
    if (!lv_->indexAt(at).isValid()) return;
    // Offered only for a file with a stream this machine has no decoder for.
    installDecoders_->setVisible(!SelectedMissingDecoders().empty());
    // The requested position is in viewport coordinates, so it is mapped from the viewport to the
    // screen.
    popupMenuFL_->popup(lv_->viewport()->mapToGlobal(at));
  });

  BuildDetails(pageAVI_);
}

// Builds three details lines under the list: file and video as read-only line edits, and audio
// plus further streams as a combo box. Each line has a web button that stays disabled until
// LVChange finds a link.
void TMainForm::BuildDetails(QWidget* page) {
  fDetails_ = new QLineEdit(page);
  fDetails_->setObjectName(QStringLiteral("FDetails"));
  vDetails_ = new QLineEdit(page);
  vDetails_->setObjectName(QStringLiteral("VDetails"));
  for (QLineEdit* line : {fDetails_, vDetails_}) line->setReadOnly(true);
  aDetails_ = new QComboBox(page);
  aDetails_->setObjectName(QStringLiteral("ADetails"));

  const struct {
    QPushButton* TMainForm::*button;
    const char* name;
    std::function<std::string(const MovieInfo&)> link;
  } webButtons[] = {
      {&TMainForm::fWebBtn_, "FWebBtn", [](const MovieInfo&) { return std::string(kCodecPackLink); }},
      {&TMainForm::vWebBtn_, "VWebBtn", [](const MovieInfo& m) { return std::string(GetText(m.videoCodecUrl)); }},
      {&TMainForm::aWebBtn_, "AWebBtn", [](const MovieInfo& m) { return std::string(GetText(m.audio[0].codecUrl)); }},
  };
  // The file button always opens the codec pack link, whatever the row. The video and audio
  // buttons read the selected row's record, the audio one its first audio entry.
  for (const auto& w : webButtons) {
    auto* button = new QPushButton(page);
    button->setObjectName(QString::fromLatin1(w.name));
    button->setEnabled(false);
    // Each click reads the selection when clicked, so the link follows the row selected at that
    // moment. The link function is copied, since webButtons is local.
    QObject::connect(button, &QPushButton::clicked, this, [this, link = w.link] {
      const int row = SelectedRow();
      if (row < 0) return;
      OpenLinkOrComplain(link(*list_.Row(row).record));
    });
    this->*w.button = button;
  }
  // The video and audio buttons get their tool tips from LVChange; this button keeps a fixed one.
  fWebBtn_->setToolTip(QStringLiteral("Codec pack"));
}

void TMainForm::ConnectList() {
  model_ = new TFileListModel(list_, DrawRowIcons(), this);
  lv_->setModel(model_);
  // Whenever the model reports changed headers, the widths and the hidden empty slots are applied
  // again.
  model_->SetHeadersChangedHandler([this] { ApplyColumnWidths(); });
  ApplyColumnWidths();

  // The details are refreshed on a selection change, and also when rows are removed or the model
  // resets, since those can leave the selection on another row or on none.
  QObject::connect(lv_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LVChange(); });
  QObject::connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { LVChange(); });
  QObject::connect(model_, &QAbstractItemModel::modelReset, this, [this] { LVChange(); });
  QObject::connect(lv_, &QAbstractItemView::doubleClicked, this, [this] { LVDblClick(); });

  QHeaderView* header = lv_->header();
  // The list sorts itself and keeps a direction for each column. The indicator is then set from
  // that stored direction, not from the header's own toggle.
  QObject::connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
    list_.LVColumnClick(column);
    const bool descending = list_.SortState().listSortDescending[static_cast<size_t>(column)];
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  QObject::connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
    // logicalIndexAt returns -1 right of the last section, and that case opens nothing.
    const int column = header->logicalIndexAt(at);
    if (column >= 0) LVColumnRightClick(column);
  });
  QObject::connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // The stretched last column follows the window: its own width stays for when it is no longer last.
    if (applyingWidths_ || column == LastShownColumn()) return;
    if (draggingHeader_) userSetWidths_ = true;  // a width the user dragged is kept from now on
    // Every width change that neither comes from ApplyColumnWidths nor hits the last column is
    // stored in the list, whether the user dragged it or FitColumnsToContent set it.
    list_.SetHeaderWidth(column, size);
  });

}

void TMainForm::ApplyColumnWidths() {
  // The flag keeps sectionResized from writing these widths back into the list while they are
  // being set.
  applyingWidths_ = true;
  for (int k = 0; k < kListColumnCount; ++k) {
    // An empty slot is no column at all, so that the last chosen one is the one that stretches.
    const bool empty = k > 0 && ListColumns().columnSlots[static_cast<size_t>(k)] < 0;
    // Column 0 is never hidden (k > 0), so at least one column always shows.
    lv_->header()->setSectionHidden(k, empty);
    if (!empty) lv_->header()->resizeSection(k, list_.HeaderWidth(k));
  }
  applyingWidths_ = false;
}

// Scans from the right and returns 0 when only the first column shows, for example when every slot
// from 1 up is empty.
int TMainForm::LastShownColumn() const {
  for (int k = kListColumnCount - 1; k > 0; --k)
    if (!lv_->header()->isSectionHidden(k)) return k;
  return 0;
}

void TMainForm::FitColumnsToContent() {
  // Only while the widths are the catalogue's: never over widths the user set, now or in a run before.
  const auto& stored = ListColumns().storedWidths;
  // A single width stored in an earlier run is enough to skip fitting.
  if (userSetWidths_ || std::any_of(stored.begin(), stored.end(), [](const auto& w) { return w.has_value(); })) return;
  constexpr int kMaxFittedWidth = 420;  // a long path or title is cut rather than pushing the rest away
  const int last = LastShownColumn();
  lv_->doItemsLayout();  // the rows just added, which the view lays out lazily
  // The last shown column is skipped, because it stretches to fill what the others leave.
  for (int k = 0; k < last; ++k) {
    if (lv_->header()->isSectionHidden(k)) continue;
    lv_->resizeColumnToContents(k);  // the cells and the caption
    // A wider column is cut back, so a 600-pixel path column becomes 420.
    if (lv_->header()->sectionSize(k) > kMaxFittedWidth) lv_->header()->resizeSection(k, kMaxFittedWidth);
  }
}

// Runs from the language listener after a language loads. It sets every caption and hint, lays out
// again because captions change widths, applies the list font family, and runs the followers last.
void TMainForm::ApplyLanguageTexts() {
  pages_->setTabText(0, Text(TextId::kMediaPageCaption));
  pages_->setTabToolTip(0, Text(TextId::kMediaPageHint));
  pages_->setTabText(1, Text(TextId::kCodecsPageCaption));
  pages_->setTabToolTip(1, Text(TextId::kCodecsPageHint));
  const struct {
    QPushButton* button;
    TextId caption;
    TextId hint;
  } buttons[] = {{selFileBtn_, TextId::kSelectFilesCaption, TextId::kSelectFilesHint},
                 {optionsBtn_, TextId::kOptionsCaption, TextId::kOptionsHint},
                 {aboutBtn_, TextId::kAboutCaption, TextId::kAboutHint},
                 {expFileListBtn_, TextId::kExportListCaption, TextId::kExportListHint},
                 {closeBtn_, TextId::kQuitCaption, TextId::kQuitHint},
                 {selDirBtn_, TextId::kSelectFolderCaption, TextId::kSelectFolderHint}};
  for (const auto& b : buttons) {
    b.button->setText(Text(b.caption));
    b.button->setToolTip(Text(b.hint));
  }
  for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
    checkBoxes_[i]->setText(Text(kCheckBoxes[i].caption));
    checkBoxes_[i]->setToolTip(Text(kCheckBoxes[i].hint));
  }
  fDetails_->setPlaceholderText(Text(TextId::kFileDetailsPlaceholder));
  vDetails_->setPlaceholderText(Text(TextId::kVideoDetailsPlaceholder));
  aDetails_->setPlaceholderText(Text(TextId::kAudioDetailsPlaceholder));
  fDetails_->setToolTip(Text(TextId::kFileDetailsHint));
  vDetails_->setToolTip(Text(TextId::kVideoDetailsHint));
  aDetails_->setToolTip(Text(TextId::kAudioDetailsHint));
  for (QPushButton* web : {fWebBtn_, vWebBtn_, aWebBtn_}) web->setText(Text(TextId::kWebLabel));
  popupMenuFL_->actions().constFirst()->setText(Text(TextId::kCopyInfoMenuItem));
  installDecoders_->setText(Text(TextId::kInstallDecodersMenuItem));
  // TScanMessages redoes its texts only when messages were collected.
  if (messages_->Count() > 0) messages_->ApplyLanguageTexts();
  // Longer captions can widen the buttons and the check box columns, and with them the window's
  // minimum width.
  LayoutTopArea();

  QFont font = lv_->font();
  // Only the family comes from the settings; the view keeps its font's size and style.
  font.setFamily(QString::fromStdString(AppSettings().listFontName));
  lv_->setFont(font);
  // Each registered follower runs after the window's own texts and layout are done.
  for (const auto& follow : languageFollowers_) follow();
}

void TMainForm::ShowCheckBoxStates() {
  // setChecked does not emit clicked, so showing the states here never writes the settings flags
  // back.
  for (size_t i = 0; i < std::size(kCheckBoxes); ++i) checkBoxes_[i]->setChecked(CheckBoxes().*kCheckBoxes[i].state);
}

void TMainForm::ApplyStoredBounds() {
  // Stored bounds may come from other screens, or from a hand-edited file.
  std::vector<ScreenArea> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    screens.push_back({area.left(), area.top(), area.width(), area.height()});
  }
  // Each screen's available area goes to FitWindowBounds, which brings the stored bounds onto
  // them. minimumWidth() is the value LayoutTopArea last set, so wide captions count once texts
  // are applied.
  const WindowBounds b = FitWindowBounds(MainWindowBounds(), screens, minimumWidth(), kMinHeight);
  setGeometry(b.left, b.top, b.width, b.height);
}

void TMainForm::StoreBounds() const {
  const QRect r = geometry();
  // geometry() excludes the frame, so the stored bounds are the client area; closeEvent calls
  // this.
  MainWindowBounds() = {r.left(), r.top(), r.width(), r.height()};
}

// ---- Layout -------------------------------------------------------------------------------------

void TMainForm::LayoutTopArea() {
  // All six buttons share one width: the widest caption's size hint, but at least 86.
  const std::array<QPushButton*, 6> buttons = {selFileBtn_, selDirBtn_, optionsBtn_, expFileListBtn_, aboutBtn_, closeBtn_};
  int buttonWidth = kButtonWidth;
  for (const QPushButton* button : buttons) buttonWidth = std::max(buttonWidth, button->sizeHint().width());
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Index i runs row by row. At the default width, i=4 (About) lands in column 1, row 1, at left
    // 8+1*(86+4)=98 and top 33.
    const int column = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
    buttons[i]->setGeometry(kButtonLeft + column * (buttonWidth + kButtonGap), kButtonTops[row], buttonWidth, kButtonHeight);
  }
  // The check boxes start at 286 or past the buttons, whichever is further right. With 100-wide
  // buttons that is 8+300+8+12=328.
  int left = std::max(kCheckBoxColumns[0][0], kButtonLeft + 3 * buttonWidth + 2 * kButtonGap + kButtonsToCheckBoxes);
  for (int column = 0; column < 2; ++column) {
    // The second column starts at 486 at least, or right after the first column plus the gap if
    // that is further.
    left = std::max(left, kCheckBoxColumns[column][0]);
    int width = kCheckBoxColumns[column][1];
    // A column is as wide as its widest caption, but at least its designed width.
    for (size_t i = 0; i < std::size(kCheckBoxes); ++i)
      if (kCheckBoxes[i].column == column) width = std::max(width, checkBoxes_[i]->sizeHint().width());
    for (size_t i = 0; i < std::size(kCheckBoxes); ++i)
      if (kCheckBoxes[i].column == column)
        checkBoxes_[i]->setGeometry(left, kCheckBoxTops[kCheckBoxes[i].row], width, kCheckBoxHeight);
    // After both columns, left sits one gap past the right edge, and the minimum width takes that
    // gap back and adds the margin. At default widths: 286+196+4=486, then 486+131+4=621, so
    // 621-4+15=632.
    left += width + kCheckBoxGap;
  }
  // The window is never narrower than what is above the list.
  setMinimumWidth(std::max(kMinWidth, left - kCheckBoxGap + kRightMargin));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  // The sizes never drop below the minimums, so the controls keep their places even while the
  // window is briefly smaller.
  const int w = std::max(width(), minimumWidth());
  const int h = std::max(height(), kMinHeight);
  pages_->setGeometry(0, 0, w, h);
  // The list runs from below the top area (62) down to above the three details lines, so a
  // 373-high window gives it 373-162=211.
  lv_->setGeometry(8, 62, w - 24, h - 162);
  constexpr int kLineHeight = 19;
  constexpr int kWebWidth = 38;
  const struct {
    QWidget* line;
    QPushButton* web;
    int top;
  } details[] = {{fDetails_, fWebBtn_, h - 94}, {vDetails_, vWebBtn_, h - 74}, {aDetails_, aWebBtn_, h - 54}};
  for (const auto& d : details) {
    // Each line leaves room for its 38-wide web button on its right. With w=633, the line is 569
    // wide and ends at 577, and the button starts at 581.
    d.line->setGeometry(8, d.top, w - 64, kLineHeight);
    d.web->setGeometry(w - 52, d.top + 1, kWebWidth, kLineHeight - 1);
  }
  // The codecs page's list, once that page has one.
  if (auto* lvvc = pageCodecs_->findChild<QWidget*>(QStringLiteral("LVvc")))
    lvvc->resize(w - 24, h - 68);
}

// ---- Running analyses ---------------------------------------------------------------------------

bool TMainForm::StartScan(std::vector<sys::WidePath> paths, bool saveHeader, RowSelection selection,
                          std::function<void()> then) {
  // A second analysis is refused while one runs. ExecCmdLine queues its paths instead of calling
  // here when busy.
  if (busy_) return false;
  // The settings are read here, on the window's thread; the scan's threads read none.
  ScanRequest request;
  request.paths = std::move(paths);
  request.recursive = CheckBoxes().ChScanRec;
  request.saveHeader = saveHeader;
  request.options = CurrentAnalysisOptions();
  request.extensions = ExtensionList();
  request.jobs = CurrentAnalysisJobs();
  // When the runner refuses, nothing changes: the selection mode, the continuation and the busy
  // state stay as they were.
  if (!scan_->Start(std::move(request))) return false;
  // selection_ decides what ScanFileDone selects, and the continuation then runs once from
  // ScanEnded.
  selection_ = selection;
  afterScan_ = std::move(then);
  messages_->StartRun();
  SetBusy(true);
  return true;
}

void TMainForm::ScanFileDone(const sys::WidePath& path, FileAnalysis&& done) {
  // Messages are collected even for a file that gave no record; such a file adds no row.
  for (const AnalysisMessage& message : done.messages) messages_->Add(message);
  if (!done.record) return;
  lv_->clearSelection();  // the list sorts the new row in; a selected index would now name another row
  // The index AddRow returns becomes the list's current row, which EachNewRow selection then
  // follows.
  list_.SetCurrentRow(list_.AddRow(std::move(done.caption), std::move(done.record), done.icon, path, std::move(done.streams)));
  ++rowsAddedInRun_;
  // FirstRow keeps the top row selected, and Unchanged selects nothing during the run.
  if (selection_ == RowSelection::EachNewRow) SelectRow(list_.CurrentRow());
  else if (selection_ == RowSelection::FirstRow) SelectRow(0);
  ShowProgress();
}

void TMainForm::StopScan() {
  if (busy_) scan_->Stop();
}

void TMainForm::ScanEnded() {
  SetBusy(false);
  FitColumnsToContent();
  // The continuation is moved out and cleared before it runs. A continuation that starts another
  // analysis therefore sets its own, and this one does not overwrite it.
  const std::function<void()> then = std::move(afterScan_);
  afterScan_ = nullptr;
  // A quit asked for during the analysis wins, and the continuation then never runs.
  if (quitRequested_) {
    quitRequested_ = false;
    CloseBtnClick();
    return;
  }
  if (then) then();
  // Paths handed over meanwhile, once the action that ran the analysis has finished.
  if (!queuedHandOffs_.empty()) QTimer::singleShot(0, this, [this] { RunQueuedHandOff(); });
}

void TMainForm::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) {
    // The counter restarts at each run's start, and ShowProgress shows it while busy.
    rowsAddedInRun_ = 0;
    // Qt stacks override cursors, so each SetBusy(true) pairs with the restore in SetBusy(false).
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  // Nothing that frees rows or starts another analysis while one runs; Quit stays, to stop it.
  for (QPushButton* b : {selFileBtn_, selDirBtn_, optionsBtn_, expFileListBtn_, aboutBtn_}) b->setEnabled(!busy);
  // Escape works only while busy.
  escape_->setEnabled(busy);
  progress_->setVisible(busy);
  ShowProgress();
}

void TMainForm::ShowProgress() {
  // Only while busy; the label is hidden otherwise, and the next run resets the count.
  if (busy_) progress_->setText(QString::fromStdString(FormatText(LangText(TextId::kScanProgress), {rowsAddedInRun_})));
}

void TMainForm::RunQueuedHandOff() {
  if (busy_ || queuedHandOffs_.empty()) return;  // a later analysis end comes back here
  // The front is copied before it is popped, because ExecCmdLine takes the paths by reference.
  const std::vector<sys::WidePath> paths = queuedHandOffs_.front();
  queuedHandOffs_.pop_front();
  ExecCmdLine(paths);  // its own end takes the rest of the queue
}

void TMainForm::AddFilesAndSelect(const std::vector<sys::WidePath>& paths, bool saveHeader, bool selectFirstRow) {
  // selectFirstRow keeps the first row selected during the run; otherwise each new row is selected
  // as it arrives.
  StartScan(paths, saveHeader, selectFirstRow ? RowSelection::FirstRow : RowSelection::EachNewRow, nullptr);
}

// ---- Selection, details, keys -------------------------------------------------------------------

int TMainForm::SelectedRow() const {
  const QModelIndexList rows = lv_->selectionModel()->selectedRows();
  // SingleSelection allows at most one selected row; -1 means none.
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TMainForm::SelectRow(int row) {
  // Out-of-range rows, including -1 and any row of an empty list, select nothing.
  if (row < 0 || row >= list_.RowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  // ClearAndSelect with Rows moves the current index and selects the whole row. That emits
  // selectionChanged, which runs LVChange.
  lv_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  lv_->scrollTo(index);
}

void TMainForm::ClearDetails() {
  fDetails_->clear();
  vDetails_->clear();
  aDetails_->clear();
  for (QPushButton* web : {fWebBtn_, vWebBtn_, aWebBtn_}) web->setEnabled(false);
}

void TMainForm::LVChange() {
  // The details start cleared, so no selection or a row without a record leaves them empty with
  // the web buttons off.
  ClearDetails();
  const int row = SelectedRow();
  if (row < 0 || !list_.Row(row).record) return;
  const MovieInfo* record = list_.Row(row).record.get();
  const DetailsLines lines = FormatDetailsLines(*record, list_.Row(row).streams.get());
  fDetails_->setText(QString::fromStdString(lines.fileLine));
  // The cursor moves to the start, so a long line shows its beginning rather than its end.
  fDetails_->setCursorPosition(0);
  fWebBtn_->setEnabled(true);
  vDetails_->setText(QString::fromStdString(lines.videoLine));
  vDetails_->setCursorPosition(0);
  // The video button is enabled only when there is a link, which also becomes its tool tip.
  if (!lines.videoLink.empty()) {
    vWebBtn_->setEnabled(true);
    vWebBtn_->setToolTip(QString::fromStdString(lines.videoLink));
  }
  for (const std::string& line : lines.audioLines) aDetails_->addItem(QString::fromStdString(line));
  // Every stream follows the audio lines: a file's languages, subtitles, chapters and tags.
  for (const std::string& line : lines.streamLines) aDetails_->addItem(QString::fromStdString(line));
  // With no audio lines nothing is current, so the placeholder shows even when stream lines are in
  // the list.
  aDetails_->setCurrentIndex(lines.audioLines.empty() ? -1 : 0);
  if (!lines.audioLink.empty()) {
    aWebBtn_->setEnabled(true);
    aWebBtn_->setToolTip(QString::fromStdString(lines.audioLink));
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lv_->header()->viewport()) {
    // A press on the header's viewport marks a possible drag, and sectionResized between the press
    // and the release counts as the user's.
    if (event->type() == QEvent::MouseButtonPress) draggingHeader_ = true;
    else if (event->type() == QEvent::MouseButtonRelease) draggingHeader_ = false;
  }
  if (watched == lv_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Handled keys are consumed, so the view's own key handling never sees them.
    if (LVKeyDown(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TMainForm::LVKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  const std::optional<ListShortcut> shortcut =
      ctrl && key >= Qt::Key_A && key <= Qt::Key_Z ? ShortcutForLetter(static_cast<char>(key)) : std::nullopt;
  // Keys other than Delete and mapped shortcuts go on to the view.
  if (key != Qt::Key_Delete && !shortcut) return false;
  const int row = SelectedRow();
  if (row < 0) return true;  // the list's own paste and select-all never run
  // The list's current row follows the selection before DeleteSelectedRow or ShortcutText reads
  // it.
  list_.SetCurrentRow(row);
  if (key == Qt::Key_Delete) {
    if (!busy_) DeleteSelectedRow();  // no record goes while the analysis may still use the list
    return true;
  }
  sys::SetClipboardText(ShortcutText(*shortcut, list_.Row(row)));
  return true;
}

void TMainForm::DeleteSelectedRow() {
  const int row = list_.CurrentRow();
  list_.DeleteRow(row);
  // The row to move to comes from the deleted index and the new count; a negative result means
  // nothing is left to select.
  const int next = RowToSelectAfterDelete(row, list_.RowCount());
  if (next < 0) return;
  list_.SetCurrentRow(next);
  SelectRow(next);
}

void TMainForm::LVDblClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The file itself, also when the list shows only its name.
  if (!sys::OpenDocument(list_.Row(row).path, SayNotOpened)) SayNotOpened();
}

void TMainForm::OpenLinkOrComplain(const std::string& link) {
  // The opener may report a failure right away by returning false, or later through SayNotOpened;
  // either way the user is told.
  if (!sys::OpenLink(link, SayNotOpened)) SayNotOpened();
}

void TMainForm::LVColumnRightClick(int column) {
  // The free function changes the column layout and returns which row to reselect, if any. The
  // view's selection is then cleared and set anew.
  const std::optional<int> reselect = ::mv::LVColumnRightClick(list_, column, SelectedRow());
  if (!reselect) return;
  lv_->clearSelection();
  SelectRow(*reselect);
}

void TMainForm::CopyinfotoclipboardClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  std::vector<std::string> audioLines;
  // The audio lines are read back from the combo box, so they include the stream lines LVChange
  // added after them.
  for (int i = 0; i < aDetails_->count(); ++i) audioLines.push_back(aDetails_->itemText(i).toStdString());
  sys::SetClipboardText(CopyInfoText(sys::ToNative(list_.Row(row).path), fDetails_->text().toStdString(),
                                     vDetails_->text().toStdString(), audioLines));
}

MissingDecoders TMainForm::SelectedMissingDecoders() const {
  const int row = SelectedRow();
  // No selection or no stream data gives an empty set, which hides the install menu item.
  if (row < 0 || !list_.Row(row).streams) return {};
  return GatherMissingDecoders(*list_.Row(row).streams);
}

void TMainForm::InstallMissingDecodersClick() {
  OfferMissingDecoders(this, SelectedMissingDecoders(), pluginInstaller_);
}

// ---- Ways files come in -------------------------------------------------------------------------

void TMainForm::SelFileBtnClick() {
  if (busy_) return;
  const QString filter = QString::fromStdString(FileDialogFilter());
  // The dialog starts in the last folder, and cancelling it does nothing.
  const auto chosen = dialogs_->ChooseFiles(this, Text(TextId::kSelectFilesHint), ToQtPath(AppSettings().lastPath), filter);
  if (!chosen) return;
  // The dialog's folder is where a bare file name (hide path) is found again.
  AppSettings().lastPath = FromQtPath(chosen->folder);
  QDir::setCurrent(chosen->folder);
  // The list is cleared only after a choice, unlike with the folder button.
  if (CheckBoxes().ChClearList) list_.ClearList();
  std::vector<sys::WidePath> paths;
  for (const QString& file : chosen->files) paths.push_back(FromQtPath(file));
  // Header saving follows the check box, and each new row is selected as it arrives.
  AddFilesAndSelect(paths, CheckBoxes().ChSaveHeader, false);
}

void TMainForm::SelDirBtnClick() {
  if (busy_) return;
  if (CheckBoxes().ChClearList) list_.ClearList();  // before the dialog: cancelling leaves it empty
  const auto folder = dialogs_->ChooseFolder(this, Text(TextId::kSelectFolderHint), Text(TextId::kFolderDialogInstruction), ToQtPath(AppSettings().lastPath));
  if (!folder) return;
  AppSettings().lastPath = FromQtPath(*folder);
  // A folder scan selects nothing while it runs, then selects the first row at its end when any
  // row exists.
  StartScan({AppSettings().lastPath}, false, RowSelection::Unchanged, [this] {
    if (list_.RowCount() > 0) SelectRow(0);
  });
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Drops are refused while busy, so the cursor offers no drop there.
  if (!busy_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (busy_) return;
  std::vector<sys::WidePath> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(FromQtPath(url.toLocalFile()));
  event->acceptProposedAction();
  // A dropped folder is scanned as the folder button scans one.
  AddFilesAndSelect(paths, AppSettings().ChSaveHeader != 0, true);
}

void TMainForm::ExecCmdLine(const std::vector<sys::WidePath>& paths, std::function<void()> afterwards) {
  if (busy_) {  // after the analysis that runs now
    // Only the paths are kept. A queued run later ends with ExecCmdLine's own selection and
    // BringToFront, with no afterwards of its own.
    queuedHandOffs_.push_back(paths);
    return;
  }
  if (!paths.empty()) AppSettings().lastPath = paths.back();  // the folder dialogs start from the path last given
  StartScan(paths, false, RowSelection::Unchanged, [this, afterwards = std::move(afterwards)] {
    if (list_.RowCount() > 0) SelectRow(list_.CurrentRow());  // the last row added
    BringToFront();
    if (afterwards) afterwards();
  });
}

void TMainForm::BringToFront() {
  // A minimized window is restored before it is raised and activated.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void TMainForm::PostCommandLine(std::vector<sys::WidePath> paths) {
  if (paths.empty()) return;
  // A zero timer starts the run from the event loop, after the caller has returned.
  QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
    ExecCmdLine(paths, [this] {
      // Runs after ExecCmdLine's continuation, so the first row replaces the current-row selection
      // made there.
      if (list_.RowCount() > 0) SelectRow(0);
    });
  });
}

void TMainForm::ReceiveHandOff(const QByteArray& message) {
  // A later start always brings this window to the front, as it would have done itself.
  BringToFront();
  const HandOffRequest request = ReadHandOffText(std::string_view(message.constData(), static_cast<size_t>(message.size())));
  // A text that is not a hand-off, or that carries no paths, still brought the window forward but
  // starts nothing.
  if (request.accepted && !request.paths.empty()) ExecCmdLine(request.paths);
}

// ---- Buttons ------------------------------------------------------------------------------------

void TMainForm::OptionsBtnClick() {
  if (busy_) return;
  if (showOptions_) showOptions_();
  // Whether confirmed or cancelled, the cells follow the column choice as it now is.
  const int reselect = list_.RebuildRows(SelectedRow());
  // The selection is cleared and set again, so the details are redone for the rebuilt row even
  // when its index stays the same.
  lv_->clearSelection();
  SelectRow(reselect);
}

void TMainForm::ExpFileListBtnClick() {
  if (busy_) return;
  // Proposes the default export name; a cancelled dialog exports nothing.
  const auto file = dialogs_->ChooseExportFile(this, QString::fromStdString(DefaultExportFileName()));
  if (!file) return;
  SaveExport(FromQtPath(*file), FileListExportText(list_, AppSettings().ChExpCol != 0));
}

void TMainForm::AboutBtnClick() {
  if (busy_) return;
  if (showAbout_) showAbout_();
}

void TMainForm::CloseBtnClick() {
  if (busy_) {  // stop the analysis first; it comes back here when it has
    StopScan();
    // ScanEnded checks this flag and comes back here through CloseBtnClick once idle.
    quitRequested_ = true;
    return;
  }
  // The rows are freed before the window closes, and closeEvent then stores the bounds.
  list_.ClearList();
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing from the title bar while busy acts like the quit button: it stops the analysis,
  // remembers the quit and keeps the window open for now.
  if (busy_) {
    StopScan();
    quitRequested_ = true;
    event->ignore();
    return;
  }
  StoreBounds();
  event->accept();
}

}  // namespace mv
