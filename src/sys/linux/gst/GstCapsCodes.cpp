/*
 * Reads a stream's caps back into the codes a record uses: the stream kind, a video FourCC, a WAVE
 * audio format tag, and whether some demuxer takes the caps. For the codes, it builds two tables
 * once by mapping every candidate code forward through the RIFF library, with local tables filling
 * the codes that library misses. A reverse lookup then returns the first table entry whose caps
 * intersect the query. Caps that a demuxer marked as an unmapped "-unknown" coding skip the tables
 * and return the file's own code from a field.
 */
#include "sys/linux/gst/GstCapsCodes.h"

#include <gst/riff/riff-media.h>

#include <array>
#include <string_view>
#include <vector>

#include "sys/CodecChecks.h"
#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {
namespace {

// One entry of a reverse-lookup table: a code and the caps the forward mapping gave it, owned by
// the table for the process.
struct CodeCaps {
  uint32_t code;
  CapsRef caps;
};

// Several FourCCs share one coding (XVID, FMP4 and MP4V are all MPEG-4 part 2); the first listed of
// those that match names it. Codings missing here simply get no FourCC.
constexpr std::array<const char*, 42> kVideoFourCCs = {
    "H264", "H265", "MP4V", "DIVX", "DX50", "DIV3", "MP43", "MP42", "MPG4", "WMV1", "WMV2",
    "WMV3", "WVC1", "VP80", "VP90", "VP60", "VP61", "VP62", "VP6F", "FLV1", "H263", "MPEG",
    "MPG2", "MJPG", "theo", "CVID", "SVQ1", "SVQ3", "IV50", "IV41", "IV32", "DVSD", "HFYU",
    "FFV1", "AV01", "I420", "YV12", "YUY2", "UYVY", "NV12", "RV40", "RV30",
};

// Built on the first call and kept; codes that map to no caps are left out, and the kVideoFourCCs
// order is kept, so FirstMatch returns the earliest listed of several FourCCs that share one
// coding.
const std::vector<CodeCaps>& VideoCodings() {
  static const std::vector<CodeCaps> table = [] {
    std::vector<CodeCaps> codings;
    for (const char* fourCC : kVideoFourCCs) {
      const uint32_t code = FourCCFromText(fourCC);
      CapsRef caps(CapsOfFourCC(code));
      if (caps) codings.push_back({code, std::move(caps)});
    }
    return codings;
  }();
  return table;
}

// Every tag the RIFF library knows, lowest first, so the lowest of several tags for one coding wins
// (0x00FF, not 0x706D, for AAC).
const std::vector<CodeCaps>& AudioCodings() {
  static const std::vector<CodeCaps> table = [] {
    std::vector<CodeCaps> codings;
    // The counter is 32-bit so the loop can end after 0xFFFF; a 16-bit counter would wrap to 0 and
    // never stop. Tag 0 is never tried, so 0 is free to mean "no match".
    for (uint32_t tag = 1; tag <= 0xFFFF; ++tag) {
      CapsRef caps(CapsOfFormatTag(static_cast<uint16_t>(tag), nullptr));
      if (caps) codings.push_back({tag, std::move(caps)});
    }
    return codings;
  }();
  return table;
}

// Codes found in files that the RIFF library gives no caps for, with the caps their decoders take.
struct MissedCode {
  // Null caps means the RIFF library already has the caps and only the name is added; video
  // entries carry no name, as only the audio path reads it.
  uint32_t code;
  const char* caps;
  const char* name;
};
const MissedCode kMissedVideo[] = {
    {GST_MAKE_FOURCC('R', 'V', '1', '0'), "video/x-pn-realvideo, rmversion=(int)1", nullptr},
    {GST_MAKE_FOURCC('R', 'V', '2', '0'), "video/x-pn-realvideo, rmversion=(int)2", nullptr},
    {GST_MAKE_FOURCC('R', 'V', '3', '0'), "video/x-pn-realvideo, rmversion=(int)3", nullptr},
    {GST_MAKE_FOURCC('R', 'V', '4', '0'), "video/x-pn-realvideo, rmversion=(int)4", nullptr},
    // Sample entry codes of ISO base media files (MP4, MOV, 3GP).
    {GST_MAKE_FOURCC('a', 'v', 'c', '3'), "video/x-h264", nullptr},
    {GST_MAKE_FOURCC('h', 'e', 'v', '1'), "video/x-h265", nullptr},
    {GST_MAKE_FOURCC('s', '2', '6', '3'), "video/x-h263, variant=(string)itu", nullptr},
    {GST_MAKE_FOURCC('m', 'j', 'p', 'a'), "image/jpeg", nullptr},
    {GST_MAKE_FOURCC('a', 'p', 'c', 'h'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'p', 'c', 'n'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'p', 'c', 's'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'p', 'c', 'o'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'p', '4', 'h'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'p', '4', 'x'), "video/x-prores", nullptr},
    {GST_MAKE_FOURCC('a', 'v', '0', '1'), "video/x-av1", nullptr},
    {GST_MAKE_FOURCC('v', 'p', '0', '9'), "video/x-vp9", nullptr},
    {GST_MAKE_FOURCC('v', 'p', '0', '8'), "video/x-vp8", nullptr},
};
// Used only by CapsOfFormatTag: the caps here apply only when the RIFF library gives none, and the
// name only when it gives none.
const MissedCode kMissedAudio[] = {
    {0x0001, nullptr, "PCM"},  // raw caps without a name
    {0x0003, nullptr, "IEEE float"},
    {0x0008, "audio/x-dts", "DTS"},
    {0x2001, "audio/x-dts", "DTS"},
    {0xA005, "audio/x-nellymoser", "Nellymoser"},
    {0xA006, "audio/x-nellymoser", "Nellymoser"},
    {0xA109, "audio/x-speex", "Speex"},
    // The fixed tags of codings without a WAVE tag (data/codecs.xml).
    {0x6C61, "audio/x-alac", "Apple Lossless (ALAC)"},
    {0x704F, "audio/x-opus", "Opus"},
    {0xEAC3, "audio/x-eac3", "E-AC-3"},
    {0xF1AC, "audio/x-flac", "FLAC"},
};

template <size_t N>
const MissedCode* FindMissed(const MissedCode (&table)[N], uint32_t code) {
  for (const MissedCode& missed : table)
    if (missed.code == code) return &missed;
  return nullptr;
}

// Demuxers put a coding they cannot map into caps named "<kind>/x-<container>-unknown", keeping the
// file's own code in a field.
bool IsUnmappedCoding(const GstStructure* s) {
  // Only the suffix is checked, so this holds for any container or stream kind that uses the
  // naming.
  return std::string_view(gst_structure_get_name(s)).ends_with("-unknown");
}

// Table order decides ties: the first entry whose caps can intersect wins. Returns 0 when nothing
// intersects.
uint32_t FirstMatch(const std::vector<CodeCaps>& codings, const GstCaps* caps) {
  for (const CodeCaps& coding : codings)
    if (gst_caps_can_intersect(coding.caps.get(), caps)) return coding.code;
  return 0;
}

}  // namespace

// Only the first structure is read. The MIDI names are tested before the "audio/" prefix, which
// they also match; "image/" counts as video, so image/jpeg from a motion JPEG track is Video.
StreamKind KindOfCaps(const GstCaps* caps) {
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return StreamKind::Other;
  const std::string_view name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  if (name == "audio/x-midi-event" || name == "audio/midi") return StreamKind::Midi;
  if (name.starts_with("audio/")) return StreamKind::Audio;
  if (name.starts_with("video/") || name.starts_with("image/")) return StreamKind::Video;
  return StreamKind::Other;
}

std::string FourCCOfCaps(const GstCaps* caps) {
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return {};
  const GstStructure* s = gst_caps_get_structure(caps, 0);
  // Demuxers store the file's code as either an unsigned or a signed field, so both are tried. A
  // present but zero code returns empty and does not fall back to the table; if neither field
  // exists, the table lookup below runs.
  if (IsUnmappedCoding(s)) {
    guint32 own = 0;
    int ownSigned = 0;
    if (gst_structure_get_uint(s, "fourcc", &own)) return own ? FourCCToText(own) : std::string();
    if (gst_structure_get_int(s, "fourcc", &ownSigned)) return ownSigned ? FourCCToText(uint32_t(ownSigned)) : std::string();
  }
  // The video table is searched whatever the caps' kind, so audio caps normally find no entry and
  // give an empty string.
  const uint32_t code = FirstMatch(VideoCodings(), caps);
  return code ? FourCCToText(code) : std::string();
}

uint16_t WaveTagOfCaps(const GstCaps* caps) {
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return 0;
  const GstStructure* s = gst_caps_get_structure(caps, 0);
  int own = 0;
  // A codec_id outside 1..0xFFFF gives 0 with no table fallback; for example, 85 gives 0x55.
  // Without a codec_id field, the table lookup below runs.
  if (IsUnmappedCoding(s) && gst_structure_get_int(s, "codec_id", &own))
    return own > 0 && own <= 0xFFFF ? static_cast<uint16_t>(own) : 0;
  // Every audio table code lies in 1..0xFFFF, so the narrowing keeps the value; 0 means no match.
  return static_cast<uint16_t>(FirstMatch(AudioCodings(), caps));
}

bool IsContainerCaps(const GstCaps* caps) {
  // Demuxers of every rank are listed, and both loops stop at the first sink template that
  // intersects the caps.
  GList* demuxers = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DEMUXER, GST_RANK_NONE);
  bool container = false;
  for (GList* item = demuxers; item && !container; item = item->next) {
    auto* factory = static_cast<GstElementFactory*>(item->data);
    for (const GList* t = gst_element_factory_get_static_pad_templates(factory); t && !container; t = t->next) {
      auto* pad = static_cast<GstStaticPadTemplate*>(t->data);
      if (pad->direction != GST_PAD_SINK) continue;
      // Demuxers that take anything (RTP, alpha planes) say nothing about the caps.
      const CapsRef accepted(gst_static_pad_template_get_caps(pad));
      container = !gst_caps_is_any(accepted.get()) && gst_caps_can_intersect(accepted.get(), caps);
    }
  }
  // Frees the list together with the factory references that listing took.
  gst_plugin_feature_list_free(demuxers);
  return container;
}

GstCaps* CapsOfFourCC(uint32_t fourcc) {
  // The local table is consulted first, so for a code it lists, its caps win over anything the
  // RIFF library would give.
  if (const MissedCode* missed = FindMissed(kMissedVideo, fourcc)) return gst_caps_from_string(missed->caps);
  return gst_riff_create_video_caps(fourcc, nullptr, nullptr, nullptr, nullptr, nullptr);
}

GstCaps* CapsOfFormatTag(uint16_t tag, std::string* codingName) {
  char* riffName = nullptr;
  // The RIFF library is asked for a name only when the caller wants one; the returned string is
  // freed by the TextRef below.
  CapsRef caps(gst_riff_create_audio_caps(tag, nullptr, nullptr, nullptr, nullptr, codingName ? &riffName : nullptr,
                                          nullptr));
  const TextRef name(riffName);
  const MissedCode* missed = FindMissed(kMissedAudio, tag);
  // Local caps apply only when the RIFF library has none. The name prefers the RIFF library's,
  // then the local entry's, else empty.
  if (!caps && missed && missed->caps) caps.reset(gst_caps_from_string(missed->caps));
  if (codingName) *codingName = name ? name.get() : missed ? missed->name : "";
  // Ownership of the caps passes to the caller.
  return caps.release();
}

std::vector<uint16_t> KnownFormatTags() {
  std::vector<uint16_t> tags;
  // Same order as AudioCodings, so the tags come out lowest first.
  for (const CodeCaps& coding : AudioCodings()) tags.push_back(static_cast<uint16_t>(coding.code));
  return tags;
}

// Only the first structure decides.
bool IsRawCaps(const GstCaps* caps) {
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
  const std::string_view name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  return name == "video/x-raw" || name == "audio/x-raw";
}

}  // namespace mv::sys::gst
