#pragma once
// The About dialog: the program's version, the GStreamer it was built with, the Qt it runs on, its
// licence, the contact mail address and the web site. The mail address and the web site are links in
// the palette's link colour that light up under the mouse; an address that is empty has no line.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace mv {

struct AboutAddresses {
  std::string mail;     // the contact mail address, opened as a mailto: link
  std::string web;      // the program's web site or repository
};

// The addresses of this build (MORVELIN_MAIL_ADDRESS, MORVELIN_WEB_URL).
AboutAddresses BuildAddresses();

class TAboutForm final : public QDialog {
 public:
  // Fills the version lines, once for the run.
  explicit TAboutForm(QWidget* parent = nullptr, AboutAddresses addresses = BuildAddresses());

  // Applies the language texts of the caption and the titles, then shows the dialog modally.
  void Open();
  void ApplyLanguageTexts();

  void MailClick();
  void WebClick();
  // Hover: bold and underlined while the mouse is over a link; plain again after.
  static void LinkMouseEnter(QLabel* label);
  static void LinkMouseLeave(QLabel* label);

  QLabel* Version() const { return version_; }
  QLabel* Mail() const { return mail_; }
  QLabel* Web() const { return web_; }
  QLabel* GStreamer() const { return gstreamer_; }
  QLabel* QtVersion() const { return qt_; }
  QLabel* Licence() const { return licence_; }
  QLabel* LbLicence() const { return lbLicence_; }
  QLabel* LbVersion() const { return lbVersion_; }
  QLabel* LbEmail() const { return lbEmail_; }
  QLabel* LbWeb() const { return lbWeb_; }
  // The labels that are links.
  const std::vector<QLabel*>& Links() const { return links_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A fixed size that fits the lines and the title.
  void FitToTexts();

  AboutAddresses addresses_;
  QLabel* lbVersion_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* lbEmail_ = nullptr;
  QLabel* mail_ = nullptr;
  QLabel* lbWeb_ = nullptr;
  QLabel* web_ = nullptr;
  QLabel* gstreamer_ = nullptr;
  QLabel* qt_ = nullptr;
  QLabel* lbLicence_ = nullptr;
  QLabel* licence_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::vector<QLabel*> links_;
};

}  // namespace mv
