#pragma once
// What the media framework has installed for decoding and processing media, as the framework itself
// reports it: the decoders by FourCC and by WAVE format tag, the elements playback is built from, the
// other elements, and the plugin files that hold them. GStreamer's registry answers on Linux
// (sys/linux/FrameworkCodecInventory.h); the codec managers of sys/linux turn the report into the
// registrations the inventory reads.
#include <cstdint>
#include <string>
#include <vector>

namespace mv::sys {

struct InstalledPlugin {
  std::string file;  // the plugin's file, the key the other entries name it by
  std::string version;
  std::string package;  // the package or origin the plugin comes with
};

// A coding that an installed decoder handles.
struct InstalledDecoder {
  std::string fourCC;      // video decoders: the FourCC
  uint16_t formatTag = 0;  // audio decoders: the WAVE format tag
  std::string codingName;  // audio decoders: the name of the tag's coding
  std::string element;     // the decoder's element name ("avdec_h264")
  std::string file;        // the plugin file that holds the element
};

struct InstalledElement {
  std::string name;  // the element's name ("matroskademux")
  std::string longName;
  std::string file;
};

struct CodecReport {
  std::vector<InstalledDecoder> videoDecoders;  // one per FourCC
  std::vector<InstalledDecoder> audioDecoders;  // one per format tag
  std::vector<InstalledElement> playbackElements;  // sources, demuxers, parsers, decoders, sinks
  std::vector<InstalledElement> otherElements;     // encoders, converters, effects and the rest
  std::vector<InstalledPlugin> plugins;
  std::string pluginFolder;  // where the framework's own plugins are installed
};

class CodecInventory {
 public:
  virtual ~CodecInventory() = default;
  virtual CodecReport Report() = 0;
};

}  // namespace mv::sys
