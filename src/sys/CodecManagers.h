#pragma once
// The system's codec managers, asked what is installed for decoding media: the video compressors,
// the audio compression drivers with their format tags, the filters of the legacy filter category,
// the media objects, and the version resources of the files that implement them. On Linux the
// GStreamer registry answers (sys/linux/RegisteredCodecManagers.h); tests answer from tables.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/VersionResource.h"

namespace mv::sys {

struct VideoCompressor {
  std::string fccHandler;  // the FourCC, four characters
  std::string driver;      // the driver file as registered; begins with ':' when it was disabled
};

struct AudioFormatTag {
  uint32_t formatTag = 0;
  std::string name;
};

struct AudioDriver {
  uint32_t version = 0;  // bits 31-24 major, 23-16 minor, 15-0 build
  std::string shortName;
  bool opens = true;            // false: the driver cannot be opened and is passed over
  uint32_t formatTagCount = 0;  // the count the driver's details state
  // The format tags whose details can be read, by index; asking for an index beyond them fails.
  std::vector<AudioFormatTag> formatTags;
};

// One item of the filter category. A property that cannot be read is missing.
struct FilterMoniker {
  bool hasPropertyBag = true;
  std::optional<std::string> clsid;         // "CLSID"; begins with ':' when it was disabled
  std::optional<std::string> friendlyName;  // "FriendlyName"
};

struct MediaObject {
  std::string clsid;  // the class identifier's registry form
  std::string name;
};

class CodecManagers {
 public:
  virtual ~CodecManagers() = default;
  // The installed video compressors, by index.
  virtual std::vector<VideoCompressor> VideoCompressors() = 0;
  // The enabled audio drivers, in the system's order.
  virtual std::vector<AudioDriver> AudioDrivers() = 0;
  // The filter category's items; empty when the category cannot be enumerated.
  virtual std::vector<FilterMoniker> LegacyFilters() = 0;
  // Every media object; empty when they cannot be enumerated.
  virtual std::vector<MediaObject> MediaObjects() = 0;
  // The folder that holds drivers registered without a path; nothing when it is not known.
  virtual std::optional<std::string> SystemFolder() = 0;
  // The version resource of a file; nothing when the file carries no version information.
  virtual std::optional<VersionResource> ReadVersionResource(const std::string& path) = 0;
};

// The managers in use, or nullptr when none is installed (nothing is then found installed).
CodecManagers* CurrentCodecManagers();
// Installs managers (nullptr removes them). The caller keeps ownership.
void SetCodecManagers(CodecManagers* managers);

}  // namespace mv::sys
