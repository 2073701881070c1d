/*
 * Puts UTF-8 text on the application clipboard and reads the clipboard's current text back as a
 * UTF-8 std::string.
 */
#include "sys/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace mv::sys {

void SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace mv::sys
