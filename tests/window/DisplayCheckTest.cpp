/*
 * Tests the check that keeps the window from starting with no display, first as a pure function
 * and then by running the program itself. NoDisplayText takes the platform setting and the two
 * display variables and returns a text only when the window cannot be shown. The cases expect a
 * missing display to matter for xcb and wayland, with or without options or a list, and empty
 * variables to count as unset. Offscreen and vnc never need a display.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "window/DisplayCheck.h"

namespace mv {
namespace {

TEST(DisplayCheckTest, TheWindowNeedsADisplayOnlyOnTheDesktopPlatforms) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool noDisplay;
  } cases[] = {
      {nullptr, nullptr, nullptr, true},  {nullptr, "", "", true},          {"xcb", nullptr, nullptr, true},
      {"wayland;xcb", nullptr, nullptr, true}, {"xcb:nomitshm", nullptr, nullptr, true},
      {nullptr, ":0", nullptr, false},    {nullptr, nullptr, "wayland-0", false},
      {"offscreen", nullptr, nullptr, false}, {"wayland;offscreen", nullptr, nullptr, false},
      {"vnc", nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    // The three fields are handed over in this order: platform, X display, Wayland display.
    const auto text = NoDisplayText({c.platform, c.display, c.wayland});
    EXPECT_EQ(text.has_value(), c.noDisplay) << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-");
  }
}

// The program itself, without a display: a word on standard error and a start-up error's status,
// not Qt's abort.
TEST(DisplayCheckTest, TheProgramWithoutADisplaySaysSoAndPointsToTheCommandLine) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With these three gone, the child process finds no display and no platform to fall back on.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  // A settings folder that does not exist, so the user's own configuration has no say in what the
  // program does.
  env.insert("XDG_CONFIG_HOME", "/nonexistent-morvelin-config");
  program.setProcessEnvironment(env);
  program.start(MORVELIN_BINARY, {});
  ASSERT_TRUE(program.waitForFinished(30000));
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(program.exitCode(), 255) << err;
  EXPECT_NE(err.find("no display was found"), std::string::npos) << err;
  EXPECT_NE(err.find("morvelin --json"), std::string::npos) << err;
  EXPECT_NE(err.find("/e"), std::string::npos) << err;
}

}  // namespace
}  // namespace mv
