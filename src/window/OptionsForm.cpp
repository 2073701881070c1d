/*
 * Shows an OptionsDialog as a fixed-size modal Qt dialog and forwards its controls' events to it.
 * The widgets are built once. After that, every change in the dialog's state calls ShowState,
 * which rewrites all texts, items, selections and checks under signal blockers, so writing them
 * does not echo back as user events. Each close goes through done, which hands it to FormClose;
 * the OK and Cancel buttons call OkClick or CancelClick first. ShowModal prepares the column boxes
 * and runs the dialog's event loop.
 */
#include "window/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "window/MainForm.h"

namespace mv {
namespace {

// Reads the text as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Object names of the switches, in OptionsCheckBox order.
constexpr const char* kCheckBoxNames[kOptionsCheckBoxCount] = {"ChDisableDMO", "ChAssocFiles", "ChAssocDir", "ChExpCol"};

// Sets a box's items only when they changed, so an open list or a typed text is not disturbed.
void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << Q(item);
  QStringList present;
  for (int i = 0; i < box->count(); ++i) present << box->itemText(i);
  if (present == list) return;
  box->clear();
  box->addItems(list);
}

}  // namespace

TOptionsForm::TOptionsForm(FileList& list, OptionsDialog::LanguageLoader loadLanguage, QWidget* parent)
    : QDialog(parent), options_(list, std::move(loadLanguage)) {
  setObjectName(QStringLiteral("OptionsForm"));
  setWindowTitle(QStringLiteral("Options"));
  setModal(true);
  BuildControls();
  // Set only after BuildControls: options_ is built before this body runs and already replays the
  // switches, and a ShowState call then would reach widgets not yet made.
  options_.SetChangeListener([this] { ShowState(); });
  ShowState();
}

void TOptionsForm::BuildControls() {
  auto* columns = new QGridLayout;
  for (int box = 0; box < kColumnBoxCount; ++box) {
    const QString digit = QString::number(box + 2);
    auto* label = new QLabel(this);
    // Labels are numbered from 1 and boxes by their list column: box 5 gets Label6 and Col7, at
    // row 1, grid columns 2 and 3.
    label->setObjectName(QStringLiteral("Label") + QString::number(box + 1));
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("Col") + digit);
    combo->setMinimumContentsLength(18);
    label->setBuddy(combo);
    // Two columns of four: "Column 2" to "Column 5" on the left, "Column 6" to "Column 9" on the right.
    const int row = box % 4, column = box / 4 * 2;
    columns->addWidget(label, row, column);
    columns->addWidget(combo, row, column + 1);
    // Also fires when a box is cleared or refilled; ShowState blocks it then.
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this, box](int item) { options_.SelectColumnItem(box, item); });
    labels_[static_cast<size_t>(box)] = label;
    columnBoxes_[static_cast<size_t>(box)] = combo;
  }

  labelLang_ = new QLabel(this);
  labelLang_->setObjectName(QStringLiteral("LabelLang"));
  comboLang_ = new QComboBox(this);
  comboLang_->setObjectName(QStringLiteral("ComboLang"));
  // Editable without insertion: a typed name is passed on but never added to the list.
  comboLang_->setEditable(true);
  comboLang_->setInsertPolicy(QComboBox::NoInsert);
  labelLang_->setBuddy(comboLang_);
  // Fires on each edit of the text, typed characters included, so every change loads a language at
  // once.
  QObject::connect(comboLang_, &QComboBox::currentTextChanged, this,
                   [this](const QString& text) { options_.ComboLangChange(text.toStdString()); });
  auto* language = new QHBoxLayout;
  language->addWidget(labelLang_);
  language->addWidget(comboLang_, 1);

  auto* switches = new QVBoxLayout;
  for (int i = 0; i < kOptionsCheckBoxCount; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(kCheckBoxNames[i]));
    // Connected to clicked rather than toggled, so ShowState's setChecked does not come back here.
    QObject::connect(box, &QCheckBox::clicked, this,
                     [this, i](bool checked) { options_.CheckBoxClick(static_cast<OptionsCheckBox>(i), checked); });
    switches->addWidget(box);
    checkBoxes_[static_cast<size_t>(i)] = box;
  }

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("Ok"));
  ok_->setDefault(true);
  QObject::connect(ok_, &QPushButton::clicked, this, [this] {
    // OkClick comes before accept, so closedByButton_ is already set when done runs FormClose.
    options_.OkClick();
    accept();
  });
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] {
    // CancelClick restores the start-up language before reject closes the dialog.
    options_.CancelClick();
    reject();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* form = new QVBoxLayout(this);
  form->addLayout(columns);
  form->addLayout(language);
  form->addLayout(switches);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border: not resizable
}

void TOptionsForm::ShowState() {
  const OptionsTexts& texts = options_.Texts();
  setWindowTitle(Q(texts.caption));
  for (int box = 0; box < kColumnBoxCount; ++box) {
    QComboBox* combo = columnBoxes_[static_cast<size_t>(box)];
    // Blocks the box's signals while it is refilled and reselected, so SelectColumnItem sees only
    // the user's picks.
    const QSignalBlocker block(combo);
    labels_[static_cast<size_t>(box)]->setText(Q(texts.columnLabels[static_cast<size_t>(box)]));
    SetItems(combo, options_.ColumnItems());
    // -1 leaves the box with no item shown.
    combo->setCurrentIndex(options_.ColumnSelection(box));
  }
  labelLang_->setText(Q(texts.languageLabel));
  {
    const QSignalBlocker block(comboLang_);
    SetItems(comboLang_, options_.Languages());
    // Only when it differs, so the cursor of a user who is typing stays where it is.
    if (comboLang_->currentText() != Q(options_.LanguageText())) comboLang_->setEditText(Q(options_.LanguageText()));
  }
  for (size_t i = 0; i < kOptionsCheckBoxCount; ++i) {
    QCheckBox* box = checkBoxes_[i];
    box->setText(Q(texts.checkBoxCaptions[i]));
    box->setToolTip(Q(texts.checkBoxHints[i]));
    box->setChecked(options_.Checked(static_cast<OptionsCheckBox>(i)));
  }
  ok_->setText(Q(texts.ok));
  cancel_->setText(Q(texts.cancel));
}

void TOptionsForm::ShowModal(QWidget* mainWindow) {
  if (mainWindow) move(mainWindow->frameGeometry().topLeft() + QPoint(45, 120));
  // PrepareShow ends in Changed, so the boxes show the list's present columns before exec starts
  // its loop.
  options_.PrepareShow();
  exec();
}

void TOptionsForm::ServeOptionsButton(TMainForm& mainWindow) {
  // The lambda holds this and the window by reference.
  mainWindow.SetOptionsDialog([this, &mainWindow] { ShowModal(&mainWindow); });
}

void TOptionsForm::done(int result) {
  options_.FormClose();  // a close that did not come from OK or Cancel acts as Cancel
  QDialog::done(result);
}

}  // namespace mv
