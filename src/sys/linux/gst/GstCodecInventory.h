#pragma once
// What GStreamer's registry has installed, as the codec inventory reads it: the decoders by FourCC and
// by WAVE format tag, the elements playback pipelines are built from, the other elements, and the
// plugin files behind them. Gathered on the first request and kept for the run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sys/CodecInventory.h"

namespace mv::sys {

class GstCodecInventory final : public CodecInventory {
 public:
  // candidateFourCCs: the FourCCs to look decoders up for (the codec database's), asked on the first
  // request.
  explicit GstCodecInventory(std::function<std::vector<std::string>()> candidateFourCCs)
      : candidateFourCCs_(std::move(candidateFourCCs)) {}

  // Empty when GStreamer cannot start.
  CodecReport Report() override;

 private:
  std::function<std::vector<std::string>()> candidateFourCCs_;
  std::optional<CodecReport> report_;
};

}  // namespace mv::sys
