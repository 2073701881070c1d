/*
 * Checks TAboutForm, the About dialog: its version labels, the optional mail and web lines, the
 * language texts that ApplyLanguageTexts puts in place, and the two address links. The fixture
 * routes sys::SetLauncher to a lambda that records each program with its first argument, keeps the
 * failure callback it was given and answers launcherWorks. With it, tests open links without a
 * desktop and can make an open fail either at once or later. TearDown clears the launcher before
 * it resets the global state.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QTest>

#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "sys/Shell.h"
#include "window/AboutForm.h"

namespace mv {
namespace {

class AboutFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    // Only the first argument is recorded, and openers keeps each callback so that a later failure
    // can be fired by hand.
    sys::SetLauncher([this](const std::string& program, const std::vector<std::string>& args, sys::OpenFailed failed) {
      launched.push_back(program + " " + (args.empty() ? std::string() : args.front()));
      openers.push_back(std::move(failed));
      return launcherWorks;
    });
  }
  void TearDown() override {
    sys::SetLauncher(nullptr);
    test::ResetGlobalState();
  }

  std::vector<std::string> launched;
  std::vector<sys::OpenFailed> openers;
  bool launcherWorks = true;
};

TEST_F(AboutFormTest, ShowsTheGStreamerAndQtVersionsAndTheLicenceAndNoDirectXLine) {
  TAboutForm about;
  about.show();
  // Two dots mean the GStreamer label holds a version in three parts.
  EXPECT_EQ(about.GStreamer()->text().count(QLatin1Char('.')), 2) << about.GStreamer()->text().toStdString();
  EXPECT_EQ(about.QtVersion()->text(), QString::fromLatin1(qVersion()));
  EXPECT_TRUE(about.Licence()->isVisible());
  EXPECT_FALSE(about.Licence()->text().isEmpty());
  for (const QLabel* label : about.findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains("DirectX")) << label->text().toStdString();
  // A translated title that is longer than the lines still fits the dialog's width.
  test::SetLangText(TextId::kAboutCaption, "&Sobre o Morvelin, o analisador de ficheiros multimédia");
  test::SetLangText(TextId::kAboutLicenceLabel, "Licença");
  about.ApplyLanguageTexts();
  // The dialog must be at least 100 pixels wider than the text of its title.
  EXPECT_GE(about.width(), about.fontMetrics().horizontalAdvance(about.windowTitle()) + 100);
  // Each label gets " :" added after its text.
  EXPECT_EQ(about.LbLicence()->text(), "Licença :");
}

const AboutAddresses kAddresses{"dev@example.org", "https://example.org/morvelin"};

TEST_F(AboutFormTest, ShowsTheBuildsVersionAndAddressesAndTheLanguagesTitles) {
  TAboutForm about(nullptr, kAddresses);
  EXPECT_EQ(about.Version()->text(), MORVELIN_TEST_VERSION);
  EXPECT_EQ(about.Mail()->text(), "dev@example.org");
  EXPECT_EQ(about.Web()->text(), "https://example.org/morvelin");
  test::SetLangText(TextId::kAboutCaption, "&About && more");
  test::SetLangText(TextId::kAboutVersionLabel, "Version");
  test::SetLangText(TextId::kAboutMailLabel, "Mail");
  test::SetLangText(TextId::kWebLabel, "Web");
  about.ApplyLanguageTexts();
  // The single ampersand and the doubled one are both dropped from the title, which leaves two
  // spaces.
  EXPECT_EQ(about.windowTitle(), "About  more");
  EXPECT_EQ(about.LbVersion()->text(), "Version :");
  EXPECT_EQ(about.LbEmail()->text(), "Mail :");
  EXPECT_EQ(about.LbWeb()->text(), "Web :");
}

TEST_F(AboutFormTest, AnAddressThatIsNotThereHasNoLineAndNoLink) {
  TAboutForm about(nullptr, {"", "https://example.org/morvelin"});
  about.show();
  // An empty mail address hides both the address and its label and leaves it out of Links;
  // MailClick then launches nothing.
  EXPECT_FALSE(about.Mail()->isVisible());
  EXPECT_FALSE(about.LbEmail()->isVisible());
  EXPECT_TRUE(about.Web()->isVisible());
  EXPECT_EQ(about.Links(), std::vector<QLabel*>{about.Web()});
  about.MailClick();
  EXPECT_TRUE(launched.empty());

  // A build without addresses (the default) shows neither line.
  TAboutForm plain(nullptr, {"", ""});
  EXPECT_TRUE(plain.Links().empty());
  EXPECT_TRUE(plain.Web()->isHidden());
}

TEST_F(AboutFormTest, LinksLightUpUnderTheMouseInThePalettesLinkColourAndOpenTheirAddresses) {
  TAboutForm about(nullptr, kAddresses);
  ASSERT_EQ(about.Links().size(), 2u);
  QPalette dark = about.palette();
  dark.setColor(QPalette::Link, QColor(110, 180, 255));
  // The palette is set after construction, so the links must take their colour from the Link role
  // and not from a colour fixed when they were built.
  about.setPalette(dark);  // a theme changed while the program runs
  for (QLabel* link : about.Links()) {
    EXPECT_EQ(link->foregroundRole(), QPalette::Link);
    EXPECT_EQ(link->palette().color(link->foregroundRole()), QColor(110, 180, 255));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    // Entering a link makes it bold and underlined, and leaving it takes both away again.
    EXPECT_TRUE(link->font().bold() && link->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().bold() || link->font().underline());
  }
  EXPECT_NE(about.Version()->foregroundRole(), QPalette::Link);
  QTest::mouseClick(about.Mail(), Qt::LeftButton);
  QTest::mouseClick(about.Web(), Qt::LeftButton);
  // The mail address is opened through xdg-open with a mailto: prefix, and the web address as it
  // is.
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open mailto:dev@example.org", "xdg-open https://example.org/morvelin"}));

  test::SetLangText(TextId::kCannotOpenLink, "link failed");
  test::SetLangText(TextId::kCannotOpenMailLink, "mail failed");
  launcherWorks = false;
  test::CapturedMessages messages;
  // While the launcher reports failure, each click shows its own text at once.
  about.MailClick();
  about.WebClick();
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, "mail failed");
  EXPECT_EQ(messages.messages[1].text, "link failed");
  // The desktop's opener ended without opening the address.
  launcherWorks = true;
  about.WebClick();
  ASSERT_TRUE(openers.back());
  // Calling the stored failure callback later shows the link text as well.
  openers.back()();
  ASSERT_EQ(messages.messages.size(), 3u);
  EXPECT_EQ(messages.messages[2].text, "link failed");
}

}  // namespace
}  // namespace mv
