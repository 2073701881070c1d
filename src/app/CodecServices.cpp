#include "app/CodecServices.h"

#include "codecdb/CodecDatabase.h"
#include "core/DeriveValues.h"
#include "inventory/CodecMarkers.h"
#include "readers/PlaybackProbe.h"
#include "sys/linux/RegisteredCodecManagers.h"
#include "sys/linux/gst/GstCodecChecks.h"
#include "sys/linux/gst/GstCodecInventory.h"

namespace mv {
namespace {

std::vector<std::string> DatabaseFourCCs() {
  std::vector<std::string> fourCCs;
  for (const VIDEOCODEC& entry : VideoCodecTable()) fourCCs.emplace_back(entry.code);
  return fourCCs;
}

}  // namespace

void InstallCodecServices(AnalysisServices& services) {
  services.deriveValues = &DeriveValues;

  static sys::GstCodecChecks checks([](std::string_view fourCC, std::string_view element) {
    return (!fourCC.empty() && IsVideoCodecDisabled(fourCC)) || (!element.empty() && IsFilterDisabled(element));
  });
  sys::SetCodecChecks(&checks);
  SetDisabledDecoders([](std::string_view element) { return IsFilterDisabled(element); });

  static sys::GstCodecInventory inventory(&DatabaseFourCCs);
  static sys::RegisteredCodecManagers managers(inventory);
  sys::SetCodecManagers(&managers);
}

}  // namespace mv
