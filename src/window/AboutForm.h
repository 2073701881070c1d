#pragma once
// The About dialog: the program's version, the contact mail address, the web site and the DirectX
// version found at start-up. The mail address, the web site and the DirectX version are links in the
// palette's link colour that light up under the mouse. An address that is empty has no line (mail,
// web) or no link (DirectX).
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace mv {

struct AboutAddresses {
  std::string mail;     // the contact mail address, opened as a mailto: link
  std::string web;      // the program's web site or repository
  std::string directX;  // the vendor's DirectX download page
};

// The addresses of this build (MORVELIN_MAIL_ADDRESS, MORVELIN_WEB_URL, MORVELIN_DIRECTX_URL).
AboutAddresses BuildAddresses();

class TAboutForm final : public QDialog {
 public:
  // Works out the version and DirectX labels, once for the run.
  explicit TAboutForm(QWidget* parent = nullptr, AboutAddresses addresses = BuildAddresses());

  // Applies the language texts of the caption and the titles, then shows the dialog modally.
  void Open();
  void ApplyLanguageTexts();

  void MailClick();
  void WebClick();
  void DirectXClick();
  // Hover: bold and underlined while the mouse is over a link; plain again after.
  static void LinkMouseEnter(QLabel* label);
  static void LinkMouseLeave(QLabel* label);

  QLabel* Version() const { return version_; }
  QLabel* Mail() const { return mail_; }
  QLabel* Web() const { return web_; }
  QLabel* DirectX() const { return directX_; }
  QLabel* LbVersion() const { return lbVersion_; }
  QLabel* LbEmail() const { return lbEmail_; }
  QLabel* LbWeb() const { return lbWeb_; }
  // The labels that are links.
  const std::vector<QLabel*>& Links() const { return links_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AboutAddresses addresses_;
  QLabel* lbVersion_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* lbEmail_ = nullptr;
  QLabel* mail_ = nullptr;
  QLabel* lbWeb_ = nullptr;
  QLabel* web_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* directX_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::vector<QLabel*> links_;
};

}  // namespace mv
