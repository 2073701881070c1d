#pragma once
// The codec managers on Linux. What the media framework reports installed is registered in the
// settings store the way driver and filter installers register on Windows: a driver value per FourCC
// and per audio driver alias, the audio driver cache, a filter category instance per playback
// element, a class key with the implementing file per element. Each list is registered when it is
// first asked for, keeping the disable markers the store already holds, and then answered from the
// store, so a marker set by the codecs page shows at the next gathering.
//
// Audio drivers are the decoder elements, each listing PCM and the format tags it decodes; aliases
// are "msacm.<element>". Class identifiers are the element names.
#include <array>
#include <optional>

#include "sys/CodecInventory.h"
#include "sys/CodecManagers.h"

namespace mv::sys {

class RegisteredCodecManagers final : public CodecManagers {
 public:
  // The inventory is asked once, when a list is first wanted; it must outlive this object.
  explicit RegisteredCodecManagers(CodecInventory& inventory) : inventory_(inventory) {}

  std::vector<VideoCompressor> VideoCompressors() override;
  std::vector<AudioDriver> AudioDrivers() override;
  std::vector<FilterMoniker> LegacyFilters() override;
  std::vector<MediaObject> MediaObjects() override;
  std::optional<std::string> SystemFolder() override;
  // A plugin file's resource is made from what the framework says of the plugin; any other file's
  // is read from the file.
  std::optional<VersionResource> ReadVersionResource(const std::string& path) override;

 private:
  const CodecReport& Report();

  CodecInventory& inventory_;
  std::optional<CodecReport> report_;
};

}  // namespace mv::sys
