#pragma once
// The system's media framework, asked three things about a file: can this machine play it (and which
// decoders would do it), which streams does it hold, and, cheapest, what type its first bytes are;
// and, without any file, which installed element decodes a coding. On Linux GStreamer answers
// (sys/linux/gst/GstMediaFramework.h); tests install a framework that answers from a table.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/WidePath.h"

namespace mv::sys {

enum class StreamKind { Video, Audio, Midi, Other };

// One stream met while the playback pipeline was built.
struct RenderedStream {
  StreamKind kind = StreamKind::Other;
  // The stream reaches a playable form: a decoder was linked for it, or it needed none (PCM, raw video).
  bool decoded = false;
  std::string decoderName;     // readable name of the linked decoder ("libav AAC decoder"); empty when none
  std::string decoderFactory;  // the framework's identifier of that decoder ("avdec_aac")
  std::string fourCC;          // four characters naming the coded format, where it has them ("H264")
};

struct RenderResult {
  // The pipeline reached the point of playing: the file plays, fully or in part.
  bool rendered = false;
  std::string error;  // why it does not, in the framework's words
  std::vector<RenderedStream> streams;
};

// What the framework's detector says about one stream. Fields that do not apply stay zero.
struct DiscoveredStream {
  StreamKind kind = StreamKind::Other;
  double lengthSeconds = 0;
  // video
  int32_t width = 0;
  int32_t height = 0;
  uint32_t frameRateNum = 0;  // frames per second as a fraction; 0/x when not known
  uint32_t frameRateDen = 0;
  uint32_t bitRate = 0;  // bits per second
  // audio
  uint16_t formatTag = 0;  // WAVE format tag of the stream's coding; 0 when it has none
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;  // bytes per second
  // the coding
  std::string fourCC;      // video: four characters naming the coded format, where it has them
  std::string codingName;  // the framework's readable name of the coding ("H.265 (Main Profile)")
};

struct DiscoverResult {
  bool ok = false;
  std::string error;
  std::vector<DiscoveredStream> streams;
};

// True for a decoder (by its framework identifier) that must be left out of the playback test: the
// entries the user disabled on the codecs page.
using DecoderFilter = std::function<bool(std::string_view factoryName)>;

struct RenderOptions {
  // A file whose pipeline is not ready by then counts as not playable.
  std::chrono::milliseconds timeout{5000};
  DecoderFilter skipDecoder;  // may be empty
};

// One stream's coding, as a reader named it, to be matched against the installed decoders: the
// common short name ("hevc", "aac", "subrip") where the reader gave one, else the video FourCC or the
// WAVE format tag.
struct CodingQuestion {
  enum class Kind : uint8_t { Video, Audio, Subtitle, Other };
  Kind kind = Kind::Other;
  std::string codec;       // "h264", "hevc", "aac", "subrip", "hdmv_pgs_subtitle", ...
  std::string fourCC;      // video: four characters ("XVID"); empty when none
  uint16_t formatTag = 0;  // audio: WAVE format tag; 0 when none
};

// What the framework says of one coding.
struct CodingDecoder {
  enum class State : uint8_t { Unknown, Found, Missing };
  // Unknown: the framework has no name for the coding, and nothing could be asked.
  State state = State::Unknown;
  // Found: the element that decodes it (subtitles: parses or renders it); empty for uncompressed
  // codings, which need none.
  std::string element;
  std::string missing;          // Missing: the framework's description of what is missing ("H.265 decoder")
  std::string installerDetail;  // Missing: what the framework's plugin installer is handed
  std::string package;          // Missing: the system package whose decoders take it, where the indices tell
};

struct DecodersResult {
  bool ok = false;  // false: the framework could not be asked (error says why), and nothing is known
  std::string error;
  std::vector<CodingDecoder> codings;  // one per question, in its order
};

class MediaFramework {
 public:
  virtual ~MediaFramework() = default;
  // Builds a decoding pipeline for the file and brings it to the point of playing.
  virtual RenderResult Render(const WidePath& path, const RenderOptions& options) = 0;
  // Lists the file's streams with their formats and lengths.
  virtual DiscoverResult Discover(const WidePath& path, std::chrono::milliseconds timeout) = 0;
  // Names the file's type from its first bytes alone (the framework's type detection): no pipeline,
  // nothing decoded. ok only for a media type; the one stream listed is that type: a video or audio
  // coding with what the bytes state of it (sizes, rate, channels), or a container (kind Other), with
  // its name in codingName and no lengths.
  virtual DiscoverResult Identify(const WidePath& path, std::chrono::milliseconds timeout) = 0;
  // Which installed element takes each coding, leaving out the decoders skipDecoder names, as the
  // playback test would; for a coding none takes, what is missing. Opens no file. A framework that
  // cannot tell answers not ok.
  virtual DecodersResult FindDecoders(const std::vector<CodingQuestion>& codings, const DecoderFilter& skipDecoder) {
    (void)codings;
    (void)skipDecoder;
    return {false, "This media framework cannot name decoders", {}};
  }
};

}  // namespace mv::sys
