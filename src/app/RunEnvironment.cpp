#include "app/RunEnvironment.h"

#include "app/CodecServices.h"
#include "app/ReaderTable.h"
#include "core/AnalysisServices.h"
#include "settings/ConfigPaths.h"
#include "settings/Installation.h"
#include "sys/linux/FileRegistry.h"

namespace mv {

RunEnvironment::RunEnvironment(const std::string& programFolder, sys::Registry* registry) {
  if (!registry) {
    const std::string configFolder = UserConfigFolder();
    userRegistry_ = std::make_unique<sys::FileRegistry>(configFolder.empty() ? std::string() : configFolder + "/registry.txt");
    registry = userRegistry_.get();
  }
  registry_ = registry;
  sys::SetSystemRegistry(registry_);
  RegisterInstallation(*registry_, programFolder);
  InstallReaders(Services());
  InstallCodecServices(Services());
}

RunEnvironment::~RunEnvironment() { sys::SetSystemRegistry(nullptr); }

}  // namespace mv
