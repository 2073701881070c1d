#pragma once
// The codec managers on Linux. What the media framework reports installed is registered in the
// store of registrations (sys::CodecRegistrations()) the way driver and filter installers register
// on Windows: a driver value per FourCC and per audio driver alias, the audio driver cache, a filter
// category instance per playback element, a class key with the implementing file per element. Each
// list is registered when it is first asked for, with the disable marker in front of what the user
// disabled, and then answered from the store, so a choice made on the codecs page shows at the next
// gathering. The store notes what its registrations were made from; when the framework reports
// anything else, every registration is removed and made anew.
//
// Audio drivers are the decoder elements, each listing PCM and the format tags it decodes; aliases
// are "msacm.<element>". Class identifiers are the element names.
#include <array>
#include <optional>
#include <string_view>

#include "sys/CodecInventory.h"
#include "sys/CodecManagers.h"

namespace mv::sys {

class RegisteredCodecManagers final : public CodecManagers {
 public:
  // Whether the user disabled the decoder of a FourCC, or an element.
  using DisabledTest = bool (*)(std::string_view id);

  // The inventory is asked once, when a list is first wanted; it must outlive this object.
  RegisteredCodecManagers(CodecInventory& inventory, DisabledTest videoCodecDisabled, DisabledTest elementDisabled)
      : inventory_(inventory), videoCodecDisabled_(videoCodecDisabled), elementDisabled_(elementDisabled) {}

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
  DisabledTest videoCodecDisabled_;
  DisabledTest elementDisabled_;
  std::optional<CodecReport> report_;
};

}  // namespace mv::sys
