/*
 * Collects an analysis run's messages in the window. Add keeps each text, updates the count button
 * and puts up at most one box per run. StartRun resets that for a new run, and ShowList opens a
 * list of the texts that keeps growing. box_ and list_ are QPointers, so they turn null when their
 * deleted-on-close windows go; that is how an open box or list is told from a closed one.
 */
#include "window/ScanMessages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "list/AnalysisMessageText.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/TextFormat.h"
#include "window/QtMessageService.h"

namespace mv {

TScanMessages::TScanMessages(QWidget* window, QPushButton* button) : window_(window), button_(button) {
  // Hidden until a run's first message.
  button_->hide();
  QObject::connect(button_, &QPushButton::clicked, window_, [this] { ShowList(); });
}

void TScanMessages::StartRun() {
  // box_ is left as it is, so a box still open from the last run keeps new ones away.
  texts_.clear();
  if (list_) list_->clear();
  boxShownInRun_ = false;
  button_->hide();
}

void TScanMessages::Add(const AnalysisMessage& message) {
  texts_.push_back(AnalysisMessageText(message));
  if (list_) list_->appendPlainText(QString::fromStdString(texts_.back()));
  // Rewrites the caption so the count includes this message.
  ApplyLanguageTexts();
  button_->show();
  // Silent mode keeps back the messages that offer it; the others have always been shown.
  if (boxShownInRun_ || box_ || (message.offersSilence && AppSettings().ChSilent)) return;
  ShowBox(message);
}

void TScanMessages::ShowBox(const AnalysisMessage& message) {
  boxShownInRun_ = true;
  auto* box = new QMessageBox(window_);
  box->setObjectName(QStringLiteral("ScanMessageBox"));
  // Deleted on close, which clears box_ through its QPointer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  const sys::MessageButtons buttons = message.offersSilence ? sys::MessageButtons::OkCancel : sys::MessageButtons::Ok;
  sys::PrepareMessageBox(*box, AnalysisMessageText(message), buttons, message.icon, "Morvelin");
  const bool offersSilence = message.offersSilence;
  // The context window_ ends the connection if the window goes first.
  QObject::connect(box, &QMessageBox::finished, window_, [offersSilence](int result) {
    // Cancel, Escape or the close button: the safe answer, as for a box that waits.
    if (offersSilence && result != QMessageBox::Ok) TurnSilentModeOn();
  });
  box_ = box;
  box->show();
}

void TScanMessages::ApplyLanguageTexts() {
  button_->setText(QString::fromStdString(FormatText(LangText(TextId::kScanMessagesCount), {Count()})));
  button_->setToolTip(QString::fromStdString(LangText(TextId::kScanMessagesHint)));
}

void TScanMessages::ShowList() {
  if (list_) {
    list_->raise();
    list_->activateWindow();
    return;
  }
  // A window of its own, beside the main one: it keeps growing while the run goes on.
  auto* dialog = new QDialog(window_);
  dialog->setObjectName(QStringLiteral("ScanMessagesList"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromStdString(LangText(TextId::kScanMessagesTitle)));
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QPlainTextEdit(dialog);
  text->setObjectName(QStringLiteral("ScanMessagesText"));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Starts with the messages so far; Add appends later ones while list_ lives.
  for (const std::string& t : texts_) text->appendPlainText(QString::fromStdString(t));
  layout->addWidget(text);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QObject::connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(close);
  dialog->resize(720, 360);
  // list_ points at the text edit, a child of the dialog, so it goes null when the closed dialog
  // is deleted.
  list_ = text;
  dialog->show();
}

}  // namespace mv
