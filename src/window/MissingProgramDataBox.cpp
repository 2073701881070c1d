#include "window/MissingProgramDataBox.h"

#include <QApplication>

#include "sys/MessageService.h"
#include "window/QtMessageService.h"
#include "app/Startup.h"

namespace mv {

int ShowMissingProgramData(const std::string& text) {
  // A run without a display ends inside the application object.
  static int argc = 1;
  static char programName[] = "morvelin";
  static char* argv[] = {programName, nullptr};
  QApplication app(argc, argv);
  if (sys::CanShowDialogs())
    sys::QtMessageService().Show(text, sys::MessageButtons::Ok, sys::MessageIcon::Error, "Morvelin");
  return kExitBySwitchOrError;
}

}  // namespace mv
