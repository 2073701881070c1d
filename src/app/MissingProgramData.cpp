#include "app/MissingProgramData.h"

#include <QApplication>

#include "sys/MessageService.h"
#include "sys/linux/qt/QtMessageService.h"
#include "ui/Startup.h"

namespace mv {

int ReportMissingProgramData(const ProgramDataSearch& search, bool windowRun) {
  const std::string text = MissingProgramDataText(search);
  // Standard error first: a window run without a display ends inside the application object.
  sys::StderrMessageService().Show(text, sys::MessageButtons::Ok, sys::MessageIcon::Error, "Morvelin");
  if (windowRun) {
    static int argc = 1;
    static char programName[] = "morvelin";
    static char* argv[] = {programName, nullptr};
    QApplication app(argc, argv);
    if (sys::CanShowDialogs())
      sys::QtMessageService().Show(text, sys::MessageButtons::Ok, sys::MessageIcon::Error, "Morvelin");
  }
  return kExitBySwitchOrError;
}

}  // namespace mv
