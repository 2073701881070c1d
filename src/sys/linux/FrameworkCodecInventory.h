#pragma once
// What GStreamer has installed, as the codec inventory reads it: the decoders by FourCC and by WAVE
// format tag (from the decoder table), the elements playback pipelines are built from, the other
// elements, and the plugin files behind them (from the framework's module). Gathered on the first
// request and kept for the run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sys/CodecInventory.h"
#include "sys/linux/FrameworkModule.h"

namespace mv::sys {

class FrameworkCodecInventory final : public CodecInventory {
 public:
  // candidateFourCCs: the FourCCs to look decoders up for (the codec database's), asked on the first
  // request. module: the framework's module, loaded then.
  FrameworkCodecInventory(std::function<std::vector<std::string>()> candidateFourCCs, FrameworkModuleSource module)
      : candidateFourCCs_(std::move(candidateFourCCs)), module_(module) {}

  // Empty when the module cannot be loaded or GStreamer cannot start.
  CodecReport Report() override;

 private:
  std::function<std::vector<std::string>()> candidateFourCCs_;
  FrameworkModuleSource module_;
  std::optional<CodecReport> report_;
};

}  // namespace mv::sys
