/*
 * Maps onMetaData AMF values onto the movie record: numbers become the duration and frame rate,
 * integer forms become sizes, dimensions and rates, and texts become the creator string.
 */
#include "readers/FlvMetadata.h"

#include <cmath>

#include "text/Cp1252.h"
#include "text/TextField.h"

namespace mv {

uint32_t TruncateToLow32(double x) {
  if (!std::isfinite(x)) return 0;
  // For example, -1.7 truncates to -1, fmod keeps -1, and adding 2^32 gives 4294967295.
  double low = std::fmod(std::trunc(x), 4294967296.0);
  if (low < 0) low += 4294967296.0;
  return static_cast<uint32_t>(low);
}

namespace {
// kbit/s -> bytes per second, in the record's 32-bit arithmetic.
uint32_t KbpsToByteRate(int32_t kbps) { return (static_cast<uint32_t>(kbps) * 1000u) >> 3; }
}  // namespace

void ApplyFlvMetadata(std::string_view key, const AmfScalar& value, MovieInfo& info) {
  if (value.hasNumber) {
    if (key == "duration" || key == "lasttimestamp") {
      // Adding 0.5 rounds positive seconds to the nearest: 12.6 becomes 13.
      info.duration = TruncateToLow32(value.number + 0.5);
    } else if (key == "framerate") {
      // The rate is kept in thousandths, so 25 frames per second gives 25000.
      info.frameRateMilli = TruncateToLow32(value.number * 1000);
    }
  }
  if (value.hasInteger) {
    const uint32_t n = static_cast<uint32_t>(value.integer);
    if (key == "filesize" || key == "bytelength") {
      info.calcSize = n;
    } else if (key == "videosize") {
      info.videoSize = n;
    } else if (key == "width") {
      info.width = value.integer;
    } else if (key == "height") {
      info.height = value.integer;
    } else if (key == "videodatarate") {
      // Kbit/s become bytes per second: 128 gives 16000.
      info.videoByteRate = KbpsToByteRate(value.integer);
    } else if (key == "audiosize") {
      info.audio[0].size = n;
      info.audioSize = n;
    } else if (key == "audiodatarate") {
      info.audio[0].byteRate = KbpsToByteRate(value.integer);
    } else if (key == "audiosamplerate") {
      info.audio[0].sampleRate = n;
    }
  }
  if (value.hasText) {
    // A creator key always replaces the text, while metadatacreator fills it only while it is
    // empty, so a non-empty creator wins in either order.
    if (key == "creator" || (key == "metadatacreator" && GetText(info.infoText).empty())) {
      // AMF strings are UTF-8, but some encoders wrote the creator in their machine's code page.
      SetText(info.infoText, Utf8FromCp1252IfInvalid(value.text));
    }
  }
}

}  // namespace mv
