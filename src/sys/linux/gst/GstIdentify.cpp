#include "sys/linux/gst/GstIdentify.h"

#include <gst/base/gsttypefindhelper.h>
#include <gst/pbutils/pbutils.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {
namespace {

// As much as the type finders look at: they test signatures near the start, and a few confirm frame
// syncs further on.
constexpr size_t kIdentifyBytes = 256 * 1024;

// Types whose name does not say audio or video, yet which hold media.
constexpr std::string_view kMediaApplicationTypes[] = {"application/ogg", "application/mxf", "application/x-apetag",
                                                       "application/vnd.rn-realmedia"};

bool IsMediaType(std::string_view name) {
  if (name.starts_with("audio/") || name.starts_with("video/")) return true;
  for (std::string_view type : kMediaApplicationTypes)
    if (name == type) return true;
  return false;
}

int IntField(const GstStructure* s, const char* field) {
  int v = 0;
  return gst_structure_get_int(s, field, &v) && v > 0 ? v : 0;
}

// A decoder takes the caps: they are a coding (some demuxers take codings too, to parse them).
bool IsDecodable(GstCaps* caps) {
  GList* decoders = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
  GList* taking = gst_element_factory_list_filter(decoders, caps, GST_PAD_SINK, FALSE);
  const bool decodable = taking != nullptr;
  gst_plugin_feature_list_free(taking);
  gst_plugin_feature_list_free(decoders);
  return decodable;
}

// The stream the type names: a coding with what its caps state, or a container by its name.
DiscoveredStream Describe(GstCaps* caps) {
  DiscoveredStream stream;
  const GstStructure* s = gst_caps_get_structure(caps, 0);
  stream.kind = !IsDecodable(caps) && IsContainerCaps(caps) ? StreamKind::Other : KindOfCaps(caps);
  if (gchar* description = gst_pb_utils_get_codec_description(caps)) {
    stream.codingName = description;
    g_free(description);
  }
  if (stream.kind == StreamKind::Video) {
    stream.width = IntField(s, "width");
    stream.height = IntField(s, "height");
    stream.fourCC = FourCCOfCaps(caps);
    int num = 0, den = 0;
    if (gst_structure_get_fraction(s, "framerate", &num, &den) && num > 0 && den > 0) {
      stream.frameRateNum = uint32_t(num);
      stream.frameRateDen = uint32_t(den);
    }
  } else if (stream.kind == StreamKind::Audio) {
    stream.formatTag = WaveTagOfCaps(caps);
    stream.sampleRate = uint32_t(IntField(s, "rate"));
    stream.channels = uint16_t(std::min(IntField(s, "channels"), 0xFFFF));
  }
  return stream;
}

// The bytes of an ID3v2 tag at the start (header, size as four 7-bit bytes, footer when flagged); 0
// when there is none.
size_t TagBytes(const uint8_t* bytes, size_t size) {
  if (size < 10 || std::memcmp(bytes, "ID3", 3) != 0 || ((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80)) return 0;
  const size_t body = size_t(bytes[6]) << 21 | size_t(bytes[7]) << 14 | size_t(bytes[8]) << 7 | bytes[9];
  return 10 + body + ((bytes[5] & 0x10) ? 10 : 0);
}

}  // namespace

DiscoverResult IdentifyFile(File& file, const std::string& nativePath) {
  DiscoverResult result;
  const auto bytes = std::make_unique<uint8_t[]>(kIdentifyBytes);
  size_t got = file.ReadAt(0, bytes.get(), kIdentifyBytes);
  const size_t dot = nativePath.rfind('.'), slash = nativePath.rfind('/');
  const std::string extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? nativePath.substr(dot + 1) : "";
  // An ID3v2 tag in front says nothing of what follows it: the type is that of the bytes after it,
  // read afresh when the tag (a cover picture) leaves too few of them.
  size_t tag = TagBytes(bytes.get(), got);
  if (tag != 0 && tag + kIdentifyBytes / 4 > got) {
    got = file.ReadAt(tag, bytes.get(), kIdentifyBytes);
    tag = 0;
  }
  GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
  const CapsRef caps(got <= tag ? nullptr
                                : gst_type_find_helper_for_data_with_extension(
                                      nullptr, bytes.get() + tag, got - tag,
                                      extension.empty() ? nullptr : extension.c_str(), &probability));
  if (!caps || gst_caps_is_empty(caps.get()) || !gst_caps_is_fixed(caps.get()) ||
      !IsMediaType(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)))) {
    result.error = "The media framework does not recognise this file's type";
    return result;
  }
  result.streams.push_back(Describe(caps.get()));
  result.ok = true;
  return result;
}

}  // namespace mv::sys::gst
