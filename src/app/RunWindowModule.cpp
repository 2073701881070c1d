/*
 * Starts the window as a loaded module: without a data folder it reports that on standard error
 * and passes the same text on. It then resolves the module's entry point from candidate files
 * beside the program and hands it the command line and both texts.
 */
#include <string>

#include "app/MissingProgramData.h"
#include "app/ProgramModules.h"
#include "app/RunModes.h"
#include "window/WindowModule.h"
#include "sys/MessageService.h"
#include "sys/ProgramPath.h"
#include "sys/linux/SharedModule.h"
#include "app/Startup.h"

namespace mv {

int RunWindowModule(int argc, char** argv, const ProgramDataSearch& data) {
  // A start without data says so on standard error first: a box needs the module and a display.
  const std::string missingData = data.folder.empty() ? MissingProgramDataText(data) : std::string();
  if (data.folder.empty()) ReportMissingProgramData(data);
  std::string reason;
  const auto windowMain = reinterpret_cast<WindowModuleMain>(
      sys::LoadModuleEntry(ModuleCandidates(sys::ProgramPath(), kWindowModuleFile), kWindowModuleEntry, &reason));
  if (!windowMain) {
    sys::StderrMessageService().Show("The window cannot open. " + reason, sys::MessageButtons::Ok,
                                     sys::MessageIcon::Error, "Morvelin");
    return kExitBySwitchOrError;
  }
  // The start's pointers refer into data.folder and missingData, both of which outlive the
  // windowMain call below.
  const WindowModuleStart start{argc, argv, data.folder.c_str(), missingData.c_str()};
  return windowMain(kWindowModuleInterface, &start);
}

}  // namespace mv
