#pragma once
// The dialogs the main window asks the user through: files to analyse, a folder to scan, the name of
// the export file. Behind an interface so tests can answer them.
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace mv {

class TMainFormDialogs {
 public:
  virtual ~TMainFormDialogs() = default;

  struct ChosenFiles {
    QStringList files;  // in the dialog's order
    QString folder;     // the folder the dialog ended in
  };
  // Several existing files; filter holds Qt name filters separated by ";;". Nothing on cancel.
  virtual std::optional<ChosenFiles> ChooseFiles(QWidget* parent, const QString& title, const QString& folder,
                                                 const QString& filter) = 0;
  // One folder, starting at folder, with an instruction shown in the dialog. Nothing on cancel.
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& instruction,
                                              const QString& folder) = 0;
  // The file to write the list to, proposing defaultName; ".csv" is added to a name without suffix.
  virtual std::optional<QString> ChooseExportFile(QWidget* parent, const QString& defaultName) = 0;
};

// Qt's file dialogs.
class TFileDialogs final : public TMainFormDialogs {
 public:
  std::optional<ChosenFiles> ChooseFiles(QWidget* parent, const QString& title, const QString& folder,
                                         const QString& filter) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& instruction,
                                      const QString& folder) override;
  std::optional<QString> ChooseExportFile(QWidget* parent, const QString& defaultName) override;
};

}  // namespace mv
