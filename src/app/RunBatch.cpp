#include "app/RunEnvironment.h"
#include "app/RunModes.h"
#include "ui/Associations.h"
#include "ui/FileList.h"
#include "ui/Startup.h"

namespace mv {

int RunBatch(const std::vector<sys::WidePath>& args) {
  RunEnvironment environment;
  FileList list;
  list.ConnectToAnalysis();
  return BuildMainState(list, args, ProgramDataFolder(), {RemoveAssociations}).exitCode;
}

}  // namespace mv
