#include "app/CodecServices.h"

#include <cstdio>
#include <mutex>

#include "app/ProgramFrameworkModule.h"
#include "app/ProgramMediaFramework.h"
#include "codecdb/CodecDatabase.h"
#include "inventory/CodecMarkers.h"
#include "sys/linux/DecoderTable.h"
#include "sys/linux/FrameworkCodecChecks.h"
#include "sys/linux/FrameworkCodecInventory.h"
#include "sys/linux/RegisteredCodecManagers.h"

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
    if (fourCC.size() == 4 && sys::DecodesFourCC(element, sys::FourCCFromText(fourCC))) return true;
  return false;
}

// The module for the codec questions. Without it every codec counts as not installed: said once.
// GStreamer brings its plugin registry up to date when it starts, running a scanner program that may
// hang on a broken plugin: a framework worker starts first, under its start bound, and does that
// scan; only when it started does this process load GStreamer, with the registry then up to date.
sys::FrameworkModule* FrameworkForCodecs() {
  static std::once_flag once;
  static sys::FrameworkModule* module = nullptr;
  std::call_once(once, [] {
    std::string reason;
    if (StartFrameworkWorker(&reason))
      module = ProgramFrameworkModule(&reason);
    else
      reason = "GStreamer is unavailable: " + reason;
    if (!module) std::fprintf(stderr, "morvelin: %s\n", reason.c_str());
  });
  return module;
}

}  // namespace

sys::DecoderFilter DecodersLeftOutOfPlayback() { return &LeftOutOfPlayback; }

sys::CodecChecks& InstallCodecServices() {
  sys::DescribeDecodersWith(&FrameworkForCodecs);
  static sys::FrameworkCodecChecks checks(&IsVideoCodecDisabled, &IsFilterDisabled);

  static sys::FrameworkCodecInventory inventory(&DatabaseFourCCs, &FrameworkForCodecs);
  static sys::RegisteredCodecManagers managers(inventory, &IsVideoCodecDisabled, &IsFilterDisabled);
  sys::SetCodecManagers(&managers);
  return checks;
}

}  // namespace mv
