#include "app/ReaderTable.h"
#include "app/RunModes.h"
#include "core/AnalysisServices.h"
#include "settings/ConfigPaths.h"
#include "settings/Installation.h"
#include "sys/linux/FileRegistry.h"
#include "ui/Associations.h"
#include "ui/FileList.h"
#include "ui/Startup.h"

namespace mv {

int RunBatch(const std::vector<sys::WidePath>& args) {
  const std::string configFolder = UserConfigFolder();
  sys::FileRegistry registry(configFolder.empty() ? std::string() : configFolder + "/registry.txt");
  sys::SetSystemRegistry(&registry);
  RegisterInstallation(registry, ProgramDataFolder());
  InstallReaders(Services());

  FileList list;
  list.ConnectToAnalysis();
  const StartupResult result = BuildMainState(list, args, ProgramDataFolder(), {RemoveAssociations});
  sys::SetSystemRegistry(nullptr);
  return result.exitCode;
}

}  // namespace mv
