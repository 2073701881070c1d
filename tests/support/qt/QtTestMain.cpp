// Entry of the test programs that need a Qt application object (widgets, clipboard, local sockets).
// The suite runs under the offscreen platform unless the caller chose another.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // tests close windows without an event loop to end
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
