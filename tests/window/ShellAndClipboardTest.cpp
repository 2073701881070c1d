/*
 * Tests the helpers that hand links and documents to the system opener, plus the clipboard and the
 * message service. ShellTest swaps the launcher through SetLauncher for a recorder that stores
 * each program and argument list and returns a chosen success, so no process starts. The Opener
 * test instead goes through the real launch path, where starting and finishing are separate: the
 * call returns once the opener has started, and a failure callback fires later from its exit
 * status. The message tests run offscreen, where dialogs cannot be shown.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "support/TestSupport.h"
#include "sys/Clipboard.h"
#include "sys/Shell.h"
#include "window/QtMessageService.h"

namespace mv::sys {
namespace {

struct Launch {
  std::string program;
  std::vector<std::string> args;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder ignores the OpenFailed argument, so no failure callback fires in these fixture
    // tests.
    SetLauncher([this](const std::string& program, const std::vector<std::string>& args, OpenFailed) {
      launches_.push_back({program, args});
      return launcherWorks_;
    });
  }
  // The recorder captures this fixture, so it is cleared before the fixture goes away.
  void TearDown() override { SetLauncher({}); }

  std::vector<Launch> launches_;
  bool launcherWorks_ = true;
};

TEST_F(ShellTest, LinksGoToTheOpenerAsOneArgument) {
  const struct {
    std::string address;
    std::string passed;
  } cases[] = {
      {"https://example.org/a?b=1;c", "https://example.org/a?b=1;c"},
      {"www.example.org/codec pack", "http://www.example.org/codec pack"},
      {"mailto:dev@example.org", "mailto:dev@example.org"},
      {"$(reboot)", "http://$(reboot)"},
  };
  for (const auto& c : cases) {
    launches_.clear();
    EXPECT_TRUE(OpenLink(c.address)) << c.address;
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_EQ(launches_[0].program, "xdg-open");
    EXPECT_EQ(launches_[0].args, std::vector<std::string>{c.passed});
  }
}

// A link starting with a dash is refused, because the opener could read it as an option. Empty
// input is refused as well, and in each case nothing is launched.
TEST_F(ShellTest, WhatCouldPassForAnOptionOrNothingIsRefused) {
  EXPECT_FALSE(OpenLink("--help"));
  EXPECT_FALSE(OpenLink(""));
  EXPECT_FALSE(OpenDocument(u""));
  EXPECT_TRUE(launches_.empty());
}

TEST_F(ShellTest, DocumentsAreOpenedByAbsolutePath) {
  EXPECT_TRUE(OpenDocument(u"/media/clip.avi"));
  // A relative name starting with a dash is accepted, because it is made absolute first and then
  // no longer starts with a dash.
  EXPECT_TRUE(OpenDocument(u"--version.avi"));
  ASSERT_EQ(launches_.size(), 2u);
  EXPECT_EQ(launches_[0].args, std::vector<std::string>{"/media/clip.avi"});
  EXPECT_EQ(launches_[1].args, std::vector<std::string>{(std::filesystem::current_path() / "--version.avi").string()});
}

// When the launcher reports it could not start, both helpers return false.
TEST_F(ShellTest, AnOpenerThatCannotStartIsReported) {
  launcherWorks_ = false;
  EXPECT_FALSE(OpenLink("https://example.org"));
  EXPECT_FALSE(OpenDocument(u"/media/clip.avi"));
}

// The real opener, a stand-in for xdg-open first in PATH: its exit status decides whether the failure
// is told, once it has ended.
TEST(Opener, AFailingExitStatusIsToldWhenTheOpenerEnds) {
  test::TempDir bin;
  // The script exits 0 when its first argument contains "ok" and 3 otherwise. So the link succeeds
  // and the document fails.
  const auto opener = bin.Write("xdg-open", "#!/bin/sh\ncase \"$1\" in *ok*) exit 0;; *) exit 3;; esac\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // The script's folder goes ahead of the existing PATH so it is found first; ScopedEnv puts PATH
  // back afterwards.
  const std::string path = bin.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  test::ScopedEnv searchPath("PATH", path.c_str());

  int failures = 0;
  // Both calls return true as soon as the opener has started. The failure is only counted once the
  // process has ended, which is why the count is still zero right after the calls.
  ASSERT_TRUE(OpenLink("https://example.org/ok", [&] { ++failures; }));
  ASSERT_TRUE(OpenDocument(u"/media/no handler.avi", [&] { ++failures; }));
  EXPECT_EQ(failures, 0) << "the opener runs on its own";
  EXPECT_TRUE(QTest::qWaitFor([&] { return failures == 1; }, 5000));
  // The extra wait shows that no second failure arrives for the link that succeeded.
  QTest::qWait(100);
  EXPECT_EQ(failures, 1);

  // With PATH holding only the emptied folder, no opener can start. OpenLink then fails at once
  // instead of through the callback.
  test::ScopedEnv noOpener("PATH", bin.path().c_str());
  std::filesystem::remove(opener);
  EXPECT_FALSE(OpenLink("https://example.org/ok", [&] { ++failures; })) << "no opener to start";
}

TEST(Clipboard, HoldsWhatWasPutThereLast) {
  // Non-ASCII UTF-8 bytes and a CR LF pair come back unchanged, and an empty string also
  // round-trips.
  SetClipboardText("Morvelin \xC3\xA9t\xC3\xA9\r\nsecond line");
  EXPECT_EQ(ClipboardText(), "Morvelin \xC3\xA9t\xC3\xA9\r\nsecond line");
  SetClipboardText("");
  EXPECT_EQ(ClipboardText(), "");
}

TEST(QtMessages, OffscreenTakesTheDefaultButtonAndWritesToStandardError) {
  ASSERT_FALSE(CanShowDialogs());
  QtMessageService service;
  ::testing::internal::CaptureStderr();
  // Offscreen, Show answers with the first button of the set (Yes, Ok) and writes a prefixed line
  // to standard error. The caption comes before the text, but the second call's caption is left
  // out of its line.
  EXPECT_EQ(service.Show("Remove?", MessageButtons::YesNo, MessageIcon::Question, "Column setting"), MessageAnswer::Yes);
  EXPECT_EQ(service.Show("Failed", MessageButtons::OkCancel, MessageIcon::Warning, "Morvelin"), MessageAnswer::Ok);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "morvelin: Column setting: Remove?\nmorvelin: Failed\n");
}

}  // namespace
}  // namespace mv::sys

namespace mv::sys {
namespace {

TEST(QtMessages, FileNamesInABoxAreShownAsTheyAreNotAsMarkup) {
  QMessageBox box;
  const std::string text = "Cannot read <img src=\"/etc/x.png\"><b>clip</b>.avi";
  // The box is set to plain text, so tags in a file name appear literally instead of being
  // rendered. Yes is the default button of a YesNo box.
  PrepareMessageBox(box, text, MessageButtons::YesNo, MessageIcon::Warning, "Morvelin");
  EXPECT_EQ(box.textFormat(), Qt::PlainText);
  EXPECT_EQ(box.text().toStdString(), text);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Morvelin"));
  EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Yes));
}

}  // namespace
}  // namespace mv::sys
