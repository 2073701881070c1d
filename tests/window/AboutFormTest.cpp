#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QTest>

#include "inventory/DirectXVersion.h"
#include "settings/LangTexts.h"
#include "support/PeBuilder.h"
#include "support/TestSupport.h"
#include "sys/Shell.h"
#include "window/AboutForm.h"

namespace mv {
namespace {

class AboutFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    if (const char* old = std::getenv("WINEPREFIX")) savedPrefix = old;
    ::setenv("WINEPREFIX", prefix.path().c_str(), 1);
    sys::SetLauncher([this](const std::string& program, const std::vector<std::string>& args, sys::OpenFailed failed) {
      launched.push_back(program + " " + (args.empty() ? std::string() : args.front()));
      openers.push_back(std::move(failed));
      return launcherWorks;
    });
  }
  void TearDown() override {
    sys::SetLauncher(nullptr);
    if (savedPrefix) ::setenv("WINEPREFIX", savedPrefix->c_str(), 1);
    else ::unsetenv("WINEPREFIX");
    test::ResetGlobalState();
  }

  test::TempDir prefix;
  std::optional<std::string> savedPrefix;
  std::vector<std::string> launched;
  std::vector<sys::OpenFailed> openers;
  bool launcherWorks = true;
};

TEST_F(AboutFormTest, DirectXIsNotInstalledWithoutAWinePrefixAndReadFromOneWhenThere) {
  EXPECT_EQ(TAboutForm().DirectX()->text(), "Not installed");
  sys::VersionResource d3d9;
  d3d9.fileVersion = PackVersion(5, 3, 1, 904);
  prefix.Write("drive_c/windows/system32/d3d9.dll", test::PeImage(test::VersionInfoBlock(d3d9)));
  EXPECT_EQ(TAboutForm().DirectX()->text(), "9.0");
}

const AboutAddresses kAddresses{"dev@example.org", "https://example.org/morvelin", "https://example.org/directx"};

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
  EXPECT_EQ(about.windowTitle(), "About  more");
  EXPECT_EQ(about.LbVersion()->text(), "Version :");
  EXPECT_EQ(about.LbEmail()->text(), "Mail :");
  EXPECT_EQ(about.LbWeb()->text(), "Web :");
}

TEST_F(AboutFormTest, AnAddressThatIsNotThereHasNoLineAndNoLink) {
  TAboutForm about(nullptr, {"", "https://example.org/morvelin", ""});
  about.show();
  EXPECT_FALSE(about.Mail()->isVisible());
  EXPECT_FALSE(about.LbEmail()->isVisible());
  EXPECT_TRUE(about.Web()->isVisible());
  EXPECT_TRUE(about.DirectX()->isVisible()) << "the version is shown, just not as a link";
  EXPECT_EQ(about.Links(), std::vector<QLabel*>{about.Web()});
  about.MailClick();
  QTest::mouseClick(about.DirectX(), Qt::LeftButton);
  EXPECT_TRUE(launched.empty());

  // A build without addresses (the default) shows neither line.
  TAboutForm plain(nullptr, {"", "", ""});
  EXPECT_TRUE(plain.Links().empty());
  EXPECT_TRUE(plain.Web()->isHidden());
}

TEST_F(AboutFormTest, LinksLightUpUnderTheMouseInThePalettesLinkColourAndOpenTheirAddresses) {
  TAboutForm about(nullptr, kAddresses);
  ASSERT_EQ(about.Links().size(), 3u);
  QPalette dark = about.palette();
  dark.setColor(QPalette::Link, QColor(110, 180, 255));
  about.setPalette(dark);  // a theme changed while the program runs
  for (QLabel* link : about.Links()) {
    EXPECT_EQ(link->foregroundRole(), QPalette::Link);
    EXPECT_EQ(link->palette().color(link->foregroundRole()), QColor(110, 180, 255));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->font().bold() && link->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().bold() || link->font().underline());
  }
  EXPECT_NE(about.Version()->foregroundRole(), QPalette::Link);
  QTest::mouseClick(about.Mail(), Qt::LeftButton);
  QTest::mouseClick(about.Web(), Qt::LeftButton);
  QTest::mouseClick(about.DirectX(), Qt::LeftButton);
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open mailto:dev@example.org", "xdg-open https://example.org/morvelin",
                                                "xdg-open https://example.org/directx"}));

  test::SetLangText(TextId::kCannotOpenLink, "link failed");
  test::SetLangText(TextId::kCannotOpenMailLink, "mail failed");
  launcherWorks = false;
  test::CapturedMessages messages;
  about.MailClick();
  about.DirectXClick();
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, "mail failed");
  EXPECT_EQ(messages.messages[1].text, "link failed");
  // The desktop's opener ended without opening the address.
  launcherWorks = true;
  about.WebClick();
  ASSERT_TRUE(openers.back());
  openers.back()();
  ASSERT_EQ(messages.messages.size(), 3u);
  EXPECT_EQ(messages.messages[2].text, "link failed");
}

}  // namespace
}  // namespace mv
