#pragma once
// The About dialog: the program's version, the contact mail address, the web site and the DirectX
// version found at start-up. The mail address, the web site and the DirectX version are links that
// light up under the mouse. The addresses are settings of the build (MORVELIN_CONTACT,
// MORVELIN_HOMEPAGE_URL, MORVELIN_DIRECTX_URL).
#include <QDialog>

class QLabel;
class QPushButton;

namespace mv {

class TAboutForm final : public QDialog {
 public:
  // Works out the version and DirectX labels, once for the run.
  explicit TAboutForm(QWidget* parent = nullptr);

  // Applies the language texts of the caption and the titles, then shows the dialog modally.
  void Open();
  void ApplyLanguageTexts();

  void MailClick();
  void WebClick();
  void DirectXClick();
  // Hover: blue, bold and underlined while the mouse is over a link; black and plain again after.
  static void LinkMouseEnter(QLabel* label);
  static void LinkMouseLeave(QLabel* label);

  QLabel* Version() const { return version_; }
  QLabel* Mail() const { return mail_; }
  QLabel* Web() const { return web_; }
  QLabel* DirectX() const { return directX_; }
  QLabel* LbVersion() const { return lbVersion_; }
  QLabel* LbEmail() const { return lbEmail_; }
  QLabel* LbWeb() const { return lbWeb_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* lbVersion_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* lbEmail_ = nullptr;
  QLabel* mail_ = nullptr;
  QLabel* lbWeb_ = nullptr;
  QLabel* web_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* directX_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace mv
