#include "app/CodecServices.h"

#include "codecdb/CodecDatabase.h"
#include "core/DeriveValues.h"
#include "inventory/CodecMarkers.h"
#include "readers/PlaybackProbe.h"
#include "sys/linux/RegisteredCodecManagers.h"
#include "sys/linux/gst/GstCodecChecks.h"
#include "sys/linux/gst/GstCodecInventory.h"
#include "sys/linux/gst/GstDecoderTable.h"

namespace mv {
namespace {

std::vector<std::string> DatabaseFourCCs() {
  std::vector<std::string> fourCCs;
  for (const VIDEOCODEC& entry : VideoCodecTable()) fourCCs.emplace_back(entry.code);
  return fourCCs;
}

// A decoder the playback test must not use: one disabled itself, or one that takes the coding of a
// disabled FourCC (a disabled video codec cannot come back through the playback test).
bool LeftOutOfPlayback(std::string_view element) {
  if (IsFilterDisabled(element)) return true;
  for (const std::string& fourCC : DisabledVideoCodecs())
    if (fourCC.size() == 4 && sys::gst::DecodesFourCC(element, sys::FourCCFromText(fourCC))) return true;
  return false;
}

}  // namespace

void InstallCodecServices(AnalysisServices& services) {
  services.deriveValues = &DeriveValues;

  static sys::GstCodecChecks checks(&IsVideoCodecDisabled, &IsFilterDisabled);
  sys::SetCodecChecks(&checks);
  SetDisabledDecoders(&LeftOutOfPlayback);

  static sys::GstCodecInventory inventory(&DatabaseFourCCs);
  static sys::RegisteredCodecManagers managers(inventory);
  sys::SetCodecManagers(&managers);
}

}  // namespace mv
