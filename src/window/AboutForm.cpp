#include "window/AboutForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "inventory/DirectXVersion.h"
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

AboutAddresses BuildAddresses() { return {MORVELIN_MAIL_ADDRESS, MORVELIN_WEB_URL, MORVELIN_DIRECTX_URL}; }

TAboutForm::TAboutForm(QWidget* parent, AboutAddresses addresses) : QDialog(parent), addresses_(std::move(addresses)) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About"));
  auto* grid = new QGridLayout(this);
  lbVersion_ = AddLabel(this, grid, "LbVersion", QStringLiteral("Version :"), 0, 0);
  // An ELF file carries no version resource: the version is the one the program was built as.
  version_ = AddLabel(this, grid, "Version", QStringLiteral(MORVELIN_VERSION), 0, 1);
  lbEmail_ = AddLabel(this, grid, "LbEmail", QStringLiteral("Mail :"), 1, 0);
  mail_ = AddLabel(this, grid, "Mail", QString::fromStdString(addresses_.mail), 1, 1);
  lbWeb_ = AddLabel(this, grid, "LbWeb", QStringLiteral("Web :"), 2, 0);
  web_ = AddLabel(this, grid, "Web", QString::fromStdString(addresses_.web), 2, 1);
  label1_ = AddLabel(this, grid, "Label1", QStringLiteral("DirectX :"), 3, 0);

  uint32_t packed = 0;
  char text[10];
  DetectDirectXVersion(&packed, text, sizeof text);
  directX_ = AddLabel(this, grid, "DirectX", packed != 0 ? QString::fromUtf8(text) : QStringLiteral("Not installed"), 3, 1);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("Ok"));
  ok_->setDefault(true);
  grid->addWidget(ok_, 4, 0, 1, 2, Qt::AlignHCenter);
  QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  // A line without an address is left out rather than showing one that leads nowhere.
  const struct {
    QLabel* title;
    QLabel* link;
    const std::string& address;
  } lines[] = {{lbEmail_, mail_, addresses_.mail}, {lbWeb_, web_, addresses_.web}, {nullptr, directX_, addresses_.directX}};
  for (const auto& line : lines) {
    if (line.address.empty()) {
      if (line.title) {
        line.title->hide();
        line.link->hide();
      }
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
  setFixedSize(sizeHint());
}

void TAboutForm::ApplyLanguageTexts() {
  if (!LangText(TextId::kAboutCaption).empty())
    setWindowTitle(QString::fromStdString(LangText(TextId::kAboutCaption)).remove(QLatin1Char('&')));
  lbVersion_->setText(Title(TextId::kAboutVersionLabel, "Version :"));
  lbEmail_->setText(Title(TextId::kAboutMailLabel, "Mail :"));
  lbWeb_->setText(Title(TextId::kWebLabel, "Web :"));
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

void TAboutForm::DirectXClick() {
  if (!addresses_.directX.empty()) OpenOrComplain(addresses_.directX, TextId::kCannotOpenLink);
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
      else if (label == web_) WebClick();
      else DirectXClick();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mv
