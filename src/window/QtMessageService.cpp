/*
 * Turns the program's message requests into QMessageBox dialogs. CanShowDialogs decides whether a
 * box can be answered here. PrepareMessageBox sets the icon, buttons and text on a box, and is
 * also used for boxes that do not wait. Show runs a box modally and maps the pressed button back,
 * or falls back to the standard error service.
 */
#include "window/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace mv::sys {
namespace {

// Any icon not listed, None included, gives no icon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

bool CanShowDialogs() {
  // False with no application object, or with a core one that has no widgets.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  // The offscreen and minimal platforms draw nowhere, so no one could answer a box.
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void PrepareMessageBox(QMessageBox& box, const std::string& text, MessageButtons buttons, MessageIcon icon,
                       const std::string& title) {
  box.setIcon(ToQtIcon(icon));
  box.setWindowTitle(QString::fromStdString(title));
  // Messages carry file names and texts from files and the media framework: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
  }
}

MessageAnswer QtMessageService::Show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                     const std::string& title) {
  if (!CanShowDialogs()) return StderrMessageService().Show(text, buttons, icon, title);

  // Parented to the active window, or top-level when there is none.
  QMessageBox box(QApplication::activeWindow());
  PrepareMessageBox(box, text, buttons, icon, title);
  switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: break;
  }
  // Closing the box with Escape or its close button counts as the safe answer.
  return buttons == MessageButtons::Ok ? MessageAnswer::Ok
         : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                            : MessageAnswer::Cancel;
}

}  // namespace mv::sys
