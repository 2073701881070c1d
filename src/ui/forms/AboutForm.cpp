/*
 * Builds the About dialog's grid of title and value labels once, then retitles it from the
 * language texts each time it opens. The dialog is the event filter of the mail, web and DirectX
 * labels. It styles them on hover, and on a left-button release it opens the matching address,
 * showing a language message as an error when opening fails.
 */
#include "ui/forms/AboutForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "inventory/DirectXVersion.h"
#include "settings/LangTexts.h"
#include "sys/MessageService.h"
#include "sys/Shell.h"

namespace mv {
namespace {

// Numbers of language texts: the dialog caption, then the complaints for a link and for the mail
// address that could not be opened.
constexpr int kAboutCaption = 68;
constexpr int kLinkNotOpened = 3;
constexpr int kMailNotOpened = 4;

// "Version :" from the language text "Version", or the form's title while no language is loaded.
QString Title(int n, const char* formText) {
  const std::string& text = LangText(n);
  // For example, the text "Version" gives "Version :". An empty text gives formText unchanged.
  return text.empty() ? QString::fromUtf8(formText) : QString::fromStdString(text + " :");
}

QLabel* AddLabel(QDialog* dialog, QGridLayout* grid, const char* name, const QString& text, int row, int column) {
  // The dialog is the label's parent, so Qt deletes the label with the dialog.
  auto* label = new QLabel(text, dialog);
  label->setObjectName(QString::fromLatin1(name));
  grid->addWidget(label, row, column);
  return label;
}

void OpenOrComplain(const std::string& address, int complaint) {
  // Opening is tried once; a failure shows the complaint text in an error box.
  if (!sys::OpenLink(address)) sys::ShowMessage(LangText(complaint), sys::MessageButtons::Ok, sys::MessageIcon::Error);
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About"));
  auto* grid = new QGridLayout(this);
  lbVersion_ = AddLabel(this, grid, "LbVersion", QStringLiteral("Version :"), 0, 0);
  // An ELF file carries no version resource: the version is the one the program was built as.
  version_ = AddLabel(this, grid, "Version", QStringLiteral(MORVELIN_VERSION), 0, 1);
  lbEmail_ = AddLabel(this, grid, "LbEmail", QStringLiteral("Mail :"), 1, 0);
  mail_ = AddLabel(this, grid, "Mail", QStringLiteral(MORVELIN_CONTACT), 1, 1);
  lbWeb_ = AddLabel(this, grid, "LbWeb", QStringLiteral("Web :"), 2, 0);
  web_ = AddLabel(this, grid, "Web", QStringLiteral(MORVELIN_HOMEPAGE_URL), 2, 1);
  label1_ = AddLabel(this, grid, "Label1", QStringLiteral("DirectX :"), 3, 0);

  // packed starts at 0, so if detection leaves it at 0 the label reads "Not installed" and text is
  // not used.
  uint32_t packed = 0;
  char text[10];
  DetectDirectXVersion(&packed, text, sizeof text);
  directX_ = AddLabel(this, grid, "DirectX", packed != 0 ? QString::fromUtf8(text) : QStringLiteral("Not installed"), 3, 1);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("Ok"));
  ok_->setDefault(true);
  grid->addWidget(ok_, 4, 0, 1, 2, Qt::AlignHCenter);
  QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  // Each link starts in the plain look, so Enter and Leave switch between two known styles.
  for (QLabel* link : {mail_, web_, directX_}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    LinkMouseLeave(link);
  }
  setFixedSize(sizeHint());
}

void TAboutForm::ApplyLanguageTexts() {
  if (!LangText(kAboutCaption).empty())
    setWindowTitle(QString::fromStdString(LangText(kAboutCaption)).remove(QLatin1Char('&')));
  // label1_ (the DirectX title) is not retitled and keeps its form text.
  lbVersion_->setText(Title(108, "Version :"));
  lbEmail_->setText(Title(109, "Mail :"));
  lbWeb_->setText(Title(110, "Web :"));
}

void TAboutForm::Open() {
  // Texts are applied at every opening, so a language switched since the last opening shows.
  ApplyLanguageTexts();
  exec();
}

void TAboutForm::MailClick() { OpenOrComplain(std::string("mailto:") + MORVELIN_CONTACT, kMailNotOpened); }

void TAboutForm::WebClick() { OpenOrComplain(MORVELIN_HOMEPAGE_URL, kLinkNotOpened); }

void TAboutForm::DirectXClick() { OpenOrComplain(MORVELIN_DIRECTX_URL, kLinkNotOpened); }

void TAboutForm::LinkMouseEnter(QLabel* label) {
  label->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
}

void TAboutForm::LinkMouseLeave(QLabel* label) {
  label->setStyleSheet(QStringLiteral("color: black; font-weight: normal; text-decoration: none;"));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // Events of other objects, and of labels that are not links, go to the base filter untouched.
  if (!label || (label != mail_ && label != web_ && label != directX_)) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      LinkMouseEnter(label);
      break;
    case QEvent::Leave:
      LinkMouseLeave(label);
      break;
    case QEvent::MouseButtonRelease:
      // Only the left button acts; releases of other buttons fall through to the base filter.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (label == mail_) MailClick();
      else if (label == web_) WebClick();
      else DirectXClick();
      // Returning true consumes the release once a link has been followed.
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mv
