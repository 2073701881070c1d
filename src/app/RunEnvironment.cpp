#include "app/RunEnvironment.h"

#include "app/CodecServices.h"
#include "app/ProgramMediaFramework.h"
#include "core/StreamDecoders.h"
#include "inventory/CodecMarkers.h"
#include "list/QualityThresholdsIni.h"
#include "readers/ContainerTable.h"
#include "settings/ConfigPaths.h"
#include "settings/Installation.h"
#include "sys/linux/DecoderTable.h"
#include "sys/linux/DecoderCache.h"
#include "sys/linux/FileRegistry.h"
#include "sys/linux/IdentifyCache.h"

namespace mv {

RunEnvironment::RunEnvironment(const std::string& programFolder, sys::Registry* registry) {
  if (!registry) {
    const std::string configFolder = UserConfigFolder();
    userRegistry_ = std::make_unique<sys::FileRegistry>(configFolder.empty() ? std::string() : configFolder + "/registry.txt");
    registry = userRegistry_.get();
    // What the machine has installed is no setting: it lives in a cache file of its own.
    const std::string cacheFolder = UserCacheFolder();
    registrations_ = std::make_unique<sys::FileRegistry>(cacheFolder.empty() ? std::string() : cacheFolder + "/installed-elements.txt");
    // So is which decoder takes which code: a later run need not load GStreamer to know it.
    if (!cacheFolder.empty()) sys::KeepDecoderAnswersIn(cacheFolder + "/decoders.txt");
    // And what type a file without a signature is, by its first bytes: with fast analyse a later run
    // on the same files need not start the framework at all.
    if (!cacheFolder.empty())
      identified_ = std::make_unique<sys::IdentifyCache>(cacheFolder + "/identified.txt", sys::InstalledPluginsStamp());
  }
  registry_ = registry;
  sys::SetSystemRegistry(registry_);
  sys::SetCodecRegistrations(registrations_.get());
  MoveRegistrationsOutOfSettings();
  RegisterInstallation(*registry_, programFolder);
  sys::CodecChecks& checks = InstallCodecServices();

  // Nothing starts yet: the framework's worker starts on the first file it is asked about.
  probe_ = {&ProgramMediaFramework(), DecodersLeftOutOfPlayback()};
  analysis_.containers = Containers();
  analysis_.framework = probe_.framework;
  analysis_.codecChecks = &checks;
  analysis_.quality = UserQualityThresholds();
  analysis_.identified = identified_.get();
  analysis_.testPlayback = [this](const sys::WidePath& path, MovieInfo& info, bool nameCodecs, std::string& reason) {
    return TestPlayback(probe_, path, info, nameCodecs, reason);
  };
  analysis_.checkStreamDecoders = [this](StreamList& streams) {
    FindStreamDecoders(*probe_.framework, probe_.skipDecoder, streams);
  };
}

RunEnvironment::~RunEnvironment() {
  sys::SetCodecRegistrations(nullptr);
  sys::SetSystemRegistry(nullptr);
}

}  // namespace mv
