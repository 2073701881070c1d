/*
 * Qt file dialogs behind the TMainFormDialogs interface. Each method builds a modal QFileDialog on
 * the stack, runs it, and turns a cancel or an empty selection into std::nullopt, so callers only
 * ever see chosen paths. ChooseFiles also reports the folder the dialog ended in, ChooseFolder
 * switches to Qt's own dialog so it can add an instruction, and ChooseExportFile proposes a name
 * in the current directory.
 */
#include "window/MainFormDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace mv {

std::optional<TMainFormDialogs::ChosenFiles> TFileDialogs::ChooseFiles(QWidget* parent, const QString& title,
                                                                        const QString& folder, const QString& filter) {
  QFileDialog dialog(parent, title, folder);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // With SkipEmptyParts, "Video (*.avi);;All (*)" gives two filters, and a trailing ";;" adds no
  // empty entry.
  dialog.setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ChosenFiles{dialog.selectedFiles(), dialog.directory().absolutePath()};
}

std::optional<QString> TFileDialogs::ChooseFolder(QWidget* parent, const QString& title, const QString& instruction,
                                                  const QString& folder) {
  // Qt's own dialog, as the desktop's cannot carry the instruction.
  QFileDialog dialog(parent, title, folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // The instruction is added only when the dialog's layout is a grid; it goes on a new bottom row
  // spanning every column, and an empty instruction adds nothing.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid && !instruction.isEmpty()) {
    auto* label = new QLabel(instruction, &dialog);
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The first selected entry is made absolute, so a relative result resolves against the current
  // directory.
  return QDir(dialog.selectedFiles().constFirst()).absolutePath();
}

std::optional<QString> TFileDialogs::ChooseExportFile(QWidget* parent, const QString& defaultName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name without a suffix gets one, so "report" becomes "report.csv", while "report.txt" is
  // kept.
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // The dialog starts in the process's current directory, not in a folder remembered elsewhere.
  dialog.setDirectory(QDir::current());
  dialog.selectFile(defaultName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace mv
