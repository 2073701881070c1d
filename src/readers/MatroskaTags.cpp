#include "readers/MatroskaTags.h"

#include <charconv>
#include <string_view>

#include "readers/Ebml.h"

namespace mv {
namespace {

constexpr uint32_t kTag = 0x7373, kTargets = 0x63C0, kTagTrackUid = 0x63C5, kSimpleTag = 0x67C8;
constexpr uint32_t kTagName = 0x45A3, kTagString = 0x4487;

uint64_t DecimalNumber(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

std::vector<TrackStatistics> ReadTrackStatistics(ByteView tags) {
  std::vector<TrackStatistics> found;
  ForEachEbmlChild(tags, [&](const EbmlElement& tag, ByteView tagBody) {
    if (tag.id != kTag) return;
    TrackStatistics s;
    ForEachEbmlChild(tagBody, [&](const EbmlElement& e, ByteView body) {
      if (e.id == kTargets) {
        ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
          if (t.id == kTagTrackUid) s.trackUid = EbmlUnsigned(value);
        });
      } else if (e.id == kSimpleTag) {
        std::string_view name, text;
        ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
          if (t.id == kTagName) name = EbmlText(value);
          if (t.id == kTagString) text = EbmlText(value);
        });
        if (name == "BPS") s.bitsPerSecond = DecimalNumber(text);
        if (name == "NUMBER_OF_BYTES") s.bytes = DecimalNumber(text);
      }
    });
    // A tag without a track target speaks of the whole file.
    if (s.trackUid != 0 && (s.bitsPerSecond != 0 || s.bytes != 0)) found.push_back(s);
  });
  return found;
}

}  // namespace mv
