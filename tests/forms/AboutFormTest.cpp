/*
 * Checks the About form: its DirectX label, read from a Wine prefix; its version and address
 * labels; its titles, taken from the language texts; and its link labels, which restyle under the
 * mouse and open addresses. The fixture points WINEPREFIX at a fresh temporary directory and
 * installs a fake launcher. The launcher records each program with its first argument and returns
 * launcherWorks, so a test can see what was opened or make opening fail. TearDown puts the
 * environment, the launcher and the global state back after every test.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QTest>

#include "inventory/DirectXVersion.h"
#include "settings/LangTexts.h"
#include "support/PeBuilder.h"
#include "support/TestSupport.h"
#include "sys/Shell.h"
#include "ui/forms/AboutForm.h"

namespace mv {
namespace {

class AboutFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGlobalState();
    // The outer WINEPREFIX is saved so TearDown can restore that exact value, or unset the
    // variable when there was none.
    if (const char* old = std::getenv("WINEPREFIX")) savedPrefix = old;
    ::setenv("WINEPREFIX", prefix.path().c_str(), 1);
    // The fake ignores the failure callback and answers only through launcherWorks, so a test
    // flips that flag to make every open fail.
    sys::SetLauncher([this](const std::string& program, const std::vector<std::string>& args, sys::OpenFailed) {
      launched.push_back(program + " " + (args.empty() ? std::string() : args.front()));
      return launcherWorks;
    });
  }
  void TearDown() override {
    // The launcher is cleared first because its lambda captures this fixture, which is destroyed
    // after TearDown.
    sys::SetLauncher(nullptr);
    if (savedPrefix) ::setenv("WINEPREFIX", savedPrefix->c_str(), 1);
    else ::unsetenv("WINEPREFIX");
    test::ResetGlobalState();
  }

  test::TempDir prefix;
  std::optional<std::string> savedPrefix;
  std::vector<std::string> launched;
  bool launcherWorks = true;
};

TEST_F(AboutFormTest, DirectXIsNotInstalledWithoutAWinePrefixAndReadFromOneWhenThere) {
  // With the prefix still empty there is no d3d9.dll to read. A second form is then built so the
  // label is read again once the DLL's version resource exists.
  EXPECT_EQ(TAboutForm().DirectX()->text(), "Not installed");
  sys::VersionResource d3d9;
  d3d9.fileVersion = PackVersion(5, 3, 1, 904);
  prefix.Write("drive_c/windows/system32/d3d9.dll", test::PeImage(test::VersionInfoBlock(d3d9)));
  EXPECT_EQ(TAboutForm().DirectX()->text(), "9.0");
}

TEST_F(AboutFormTest, ShowsTheBuildsVersionAndAddressesAndTheLanguagesTitles) {
  TAboutForm about;
  EXPECT_EQ(about.Version()->text(), MORVELIN_TEST_VERSION);
  EXPECT_FALSE(about.Mail()->text().isEmpty());
  EXPECT_TRUE(about.Web()->text().startsWith("http"));
  // The window title loses every '&', so "&About && more" becomes "About  more" with two spaces.
  // The three labels get " :" appended to their texts.
  LangTexts()[68] = "&About && more";
  LangTexts()[108] = "Version";
  LangTexts()[109] = "Mail";
  LangTexts()[110] = "Web";
  about.ApplyLanguageTexts();
  EXPECT_EQ(about.windowTitle(), "About  more");
  EXPECT_EQ(about.LbVersion()->text(), "Version :");
  EXPECT_EQ(about.LbEmail()->text(), "Mail :");
  EXPECT_EQ(about.LbWeb()->text(), "Web :");
}

TEST_F(AboutFormTest, LinksLightUpUnderTheMouseAndOpenTheirAddresses) {
  TAboutForm about;
  for (QLabel* link : {about.Mail(), about.Web(), about.DirectX()}) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->styleSheet().contains("blue") && link->styleSheet().contains("bold") &&
                link->styleSheet().contains("underline"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_TRUE(link->styleSheet().contains("black") && !link->styleSheet().contains("underline"));
  }
  QTest::mouseClick(about.Mail(), Qt::LeftButton);
  QTest::mouseClick(about.Web(), Qt::LeftButton);
  ASSERT_EQ(launched.size(), 2u);
  // The mail address is opened as a mailto: URL, while the web address is passed unchanged.
  EXPECT_EQ(launched[0], "xdg-open mailto:" + about.Mail()->text().toStdString());
  EXPECT_EQ(launched[1], "xdg-open " + about.Web()->text().toStdString());

  LangTexts()[3] = "link failed";
  LangTexts()[4] = "mail failed";
  // With opening failing, MailClick reports the text of entry 4 and DirectXClick that of entry 3,
  // and the messages arrive in call order.
  launcherWorks = false;
  test::CapturedMessages messages;
  about.MailClick();
  about.DirectXClick();
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, "mail failed");
  EXPECT_EQ(messages.messages[1].text, "link failed");
}

}  // namespace
}  // namespace mv
