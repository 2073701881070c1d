#pragma once
// The Options dialog: the column choice, the language and four switches. Built once at start-up
// (which applies the language and the switched-on associations) and shown modally by the main
// window's Options button. Its rules live in OptionsDialog; this class shows them.
#include <QDialog>
#include <array>

#include "window/OptionsDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace mv {

class TMainForm;

class TOptionsForm final : public QDialog {
 public:
  explicit TOptionsForm(FileList& list, OptionsDialog::LanguageLoader loadLanguage = LoadLanguage,
                        QWidget* parent = nullptr);

  // Places the dialog 45 pixels right of and 120 below the main window's top-left corner, shows
  // the present column choice and runs it modally. The caller rebuilds the rows afterwards.
  void ShowModal(QWidget* mainWindow);

  // Makes the main window's Options button show this dialog; the dialog has to outlive the window.
  void ServeOptionsButton(TMainForm& mainWindow);

  OptionsDialog& Options() { return options_; }

  // Every closing (OK, Cancel, Escape, the close button) passes here.
  void done(int result) override;

 private:
  void BuildControls();
  void ShowState();

  OptionsDialog options_;
  std::array<QLabel*, kColumnBoxCount> labels_{};
  std::array<QComboBox*, kColumnBoxCount> columnBoxes_{};
  QLabel* labelLang_ = nullptr;
  QComboBox* comboLang_ = nullptr;
  std::array<QCheckBox*, kOptionsCheckBoxCount> checkBoxes_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace mv
