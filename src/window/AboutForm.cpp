#include "window/AboutForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtGlobal>
#include <algorithm>

#include "settings/LangTexts.h"
#include "sys/MessageService.h"
#include "sys/Shell.h"

namespace mv {
namespace {


// "Version :" from the language text "Version", or the form's title while no language is loaded.
QString Title(TextId n, const char* formText) {
  const std::string& text = LangText(n);
  return text.empty() ? QString::fromUtf8(formText) : QString::fromStdString(text + " :");
}

QLabel* AddLabel(QDialog* dialog, QGridLayout* grid, const char* name, const QString& text, int row, int column) {
  auto* label = new QLabel(text, dialog);
  label->setObjectName(QString::fromLatin1(name));
  grid->addWidget(label, row, column);
  return label;
}

// Also when the desktop's opener ends with a failure.
void OpenOrComplain(const std::string& address, TextId complaint) {
  const auto complain = [complaint] {
    sys::ShowMessage(LangText(complaint), sys::MessageButtons::Ok, sys::MessageIcon::Error);
  };
  if (!sys::OpenLink(address, complain)) complain();
}

}  // namespace

AboutAddresses BuildAddresses() { return {MORVELIN_MAIL_ADDRESS, MORVELIN_WEB_URL}; }

TAboutForm::TAboutForm(QWidget* parent, AboutAddresses addresses) : QDialog(parent), addresses_(std::move(addresses)) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About"));
  auto* grid = new QGridLayout(this);
  lbVersion_ = AddLabel(this, grid, "LbVersion", QStringLiteral("Version :"), 0, 0);
  // An ELF file carries no version resource: the version is the one the program was built as.
  version_ = AddLabel(this, grid, "Version", QStringLiteral(MORVELIN_VERSION), 0, 1);
  // The media framework and the toolkit by their own names: the GStreamer the program was built
  // against (its decoder checks and playback tests go through that major version), the Qt it runs on.
  AddLabel(this, grid, "LbGStreamer", QStringLiteral("GStreamer :"), 1, 0);
  gstreamer_ = AddLabel(this, grid, "GStreamer", QStringLiteral(MORVELIN_GST_VERSION), 1, 1);
  AddLabel(this, grid, "LbQt", QStringLiteral("Qt :"), 2, 0);
  qt_ = AddLabel(this, grid, "Qt", QString::fromLatin1(qVersion()), 2, 1);
  lbLicence_ = AddLabel(this, grid, "LbLicence", QStringLiteral("Licence :"), 3, 0);
  licence_ = AddLabel(this, grid, "Licence", QStringLiteral(MORVELIN_LICENSE), 3, 1);
  lbEmail_ = AddLabel(this, grid, "LbEmail", QStringLiteral("Mail :"), 4, 0);
  mail_ = AddLabel(this, grid, "Mail", QString::fromStdString(addresses_.mail), 4, 1);
  lbWeb_ = AddLabel(this, grid, "LbWeb", QStringLiteral("Web :"), 5, 0);
  web_ = AddLabel(this, grid, "Web", QString::fromStdString(addresses_.web), 5, 1);
  for (QLabel* value : {version_, gstreamer_, qt_, licence_, mail_, web_})
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);  // to paste into a report
  if (licence_->text().isEmpty()) {
    lbLicence_->hide();
    licence_->hide();
  }

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("Ok"));
  ok_->setDefault(true);
  grid->addWidget(ok_, 6, 0, 1, 2, Qt::AlignHCenter);
  QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  // A line without an address is left out rather than showing one that leads nowhere.
  const struct {
    QLabel* title;
    QLabel* link;
    const std::string& address;
  } lines[] = {{lbEmail_, mail_, addresses_.mail}, {lbWeb_, web_, addresses_.web}};
  for (const auto& line : lines) {
    if (line.address.empty()) {
      line.title->hide();
      line.link->hide();
      continue;
    }
    // The palette's link colour, which the desktop's theme keeps readable on its background, also
    // when the theme changes while the program runs.
    line.link->setForegroundRole(QPalette::Link);
    line.link->setCursor(Qt::PointingHandCursor);
    line.link->installEventFilter(this);
    LinkMouseLeave(line.link);
    links_.push_back(line.link);
  }
  FitToTexts();
}

void TAboutForm::FitToTexts() {
  // Wide enough for the title too, which the window manager would otherwise cut in a longer language.
  const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 120;
  setFixedSize(std::max(sizeHint().width(), titleWidth), sizeHint().height());
}

void TAboutForm::ApplyLanguageTexts() {
  if (!LangText(TextId::kAboutCaption).empty())
    setWindowTitle(QString::fromStdString(LangText(TextId::kAboutCaption)).remove(QLatin1Char('&')));
  lbVersion_->setText(Title(TextId::kAboutVersionLabel, "Version :"));
  lbEmail_->setText(Title(TextId::kAboutMailLabel, "Mail :"));
  lbWeb_->setText(Title(TextId::kWebLabel, "Web :"));
  lbLicence_->setText(Title(TextId::kAboutLicenceLabel, "Licence :"));
  FitToTexts();
}

void TAboutForm::Open() {
  ApplyLanguageTexts();
  exec();
}

void TAboutForm::MailClick() {
  if (!addresses_.mail.empty()) OpenOrComplain("mailto:" + addresses_.mail, TextId::kCannotOpenMailLink);
}

void TAboutForm::WebClick() {
  if (!addresses_.web.empty()) OpenOrComplain(addresses_.web, TextId::kCannotOpenLink);
}

void TAboutForm::LinkMouseEnter(QLabel* label) {
  QFont font = label->font();
  font.setBold(true);
  font.setUnderline(true);
  label->setFont(font);
}

void TAboutForm::LinkMouseLeave(QLabel* label) {
  QFont font = label->font();
  font.setBold(false);
  font.setUnderline(false);
  label->setFont(font);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (!label || std::find(links_.begin(), links_.end(), label) == links_.end()) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      LinkMouseEnter(label);
      break;
    case QEvent::Leave:
      LinkMouseLeave(label);
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (label == mail_) MailClick();
      else WebClick();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mv
