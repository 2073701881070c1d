#include "app/CodecServices.h"

#include "codecdb/CodecDatabase.h"
#include "inventory/CodecMarkers.h"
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

bool LeftOutOfPlayback(std::string_view element) {
  if (IsFilterDisabled(element)) return true;
  for (const std::string& fourCC : DisabledVideoCodecs())
    if (fourCC.size() == 4 && sys::gst::DecodesFourCC(element, sys::FourCCFromText(fourCC))) return true;
  return false;
}

}  // namespace

sys::DecoderFilter DecodersLeftOutOfPlayback() { return &LeftOutOfPlayback; }

void InstallCodecServices() {
  static sys::GstCodecChecks checks(&IsVideoCodecDisabled, &IsFilterDisabled);
  sys::SetCodecChecks(&checks);

  static sys::GstCodecInventory inventory(&DatabaseFourCCs);
  static sys::RegisteredCodecManagers managers(inventory, &IsVideoCodecDisabled, &IsFilterDisabled);
  sys::SetCodecManagers(&managers);
}

}  // namespace mv
