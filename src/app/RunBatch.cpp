#include "app/RunEnvironment.h"
#include "app/RunModes.h"
#include "ui/Associations.h"
#include "ui/FileList.h"
#include "ui/Startup.h"

namespace mv {

int RunBatch(const std::vector<sys::WidePath>& args) {
  RunEnvironment environment;
  FileList list;
  return BuildMainState(list, args, ProgramDataFolder(), environment.Analysis(), {RemoveAssociations}).exitCode;
}

}  // namespace mv
