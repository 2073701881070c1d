/*
 * Reports a failed program-data search on standard error and returns the start-up error's exit
 * code.
 */
#include "app/MissingProgramData.h"

#include "sys/MessageService.h"
#include "app/Startup.h"

namespace mv {

int ReportMissingProgramData(const ProgramDataSearch& search) {
  sys::StderrMessageService().Show(MissingProgramDataText(search), sys::MessageButtons::Ok, sys::MessageIcon::Error, "Morvelin");
  return kExitBySwitchOrError;
}

}  // namespace mv
