/*
 * Answers, for each stream coding, which installed element would take it, or describes what is
 * missing. Find starts GStreamer, then under a mutex builds the decoder and subtitle factory lists
 * once, highest rank first. Answer maps each coding to caps and takes the first listed factory
 * whose sink accepts them and that the filter does not skip. For a missing coding it adds
 * GStreamer's description and installer detail. It then asks PackageMatcher, built lazily from the
 * package indices, for the package name.
 */
#include "sys/linux/gst/GstDecoderFinder.h"

#include <gst/pbutils/pbutils.h>

#include <string_view>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstCodingCaps.h"
#include "sys/linux/gst/GstDecoderList.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {
namespace {

// A null C string becomes empty.
std::string Text(const char* text) { return text ? text : std::string(); }

// Subtitles are taken by decoders (DVD, DVB teletext), parsers (SSA, WebVTT) and overlays that render
// them onto the picture (PGS, DVB, ASS); such elements often have no rank, as no pipeline picks them
// by it, so any rank counts. Encoders take subtitles too (kateenc takes plain text), and play nothing.
bool TakesSubtitles(GstElementFactory* factory) {
  // The "Encoder" test comes first, so an element whose class also names a decoding role is still
  // left out.
  const std::string klass = Text(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS));
  if (klass.find("Encoder") != std::string::npos) return false;
  for (std::string_view role : {"Decoder", "Parser", "Overlay", "SubPicture"})
    if (klass.find(role) != std::string_view::npos) return true;
  return false;
}

// Sorted highest rank first; bins and elements that accept any caps are dropped. Each kept factory
// takes its own reference, because freeing the list drops the list's references.
std::vector<GstRef<GstElementFactory>> Factories(GstElementFactoryListType type, GstRank rank,
                                                 bool (*keep)(GstElementFactory*)) {
  GList* list = gst_element_factory_list_get_elements(type, rank);
  list = g_list_sort(list, gst_plugin_feature_rank_compare_func);
  std::vector<GstRef<GstElementFactory>> kept;
  for (GList* item = list; item; item = item->next) {
    auto* factory = static_cast<GstElementFactory*>(item->data);
    if (!TakesAnyCaps(factory) && (!keep || keep(factory)))
      kept.emplace_back(GST_ELEMENT_FACTORY(gst_object_ref(factory)));
  }
  gst_plugin_feature_list_free(list);
  return kept;
}

}  // namespace

// Caps strings that fail to parse or parse as empty are skipped, and a package left with no caps
// is not kept.
PackageMatcher::PackageMatcher(std::vector<PackageDecoders> packages) {
  for (PackageDecoders& package : packages) {
    Entry entry{std::move(package.package), {}};
    for (const std::string& text : package.caps)
      if (CapsRef caps(gst_caps_from_string(text.c_str())); caps && !gst_caps_is_empty(caps.get()))
        entry.caps.push_back(std::move(caps));
    if (!entry.caps.empty()) entries_.push_back(std::move(entry));
  }
}

std::string PackageMatcher::PackageFor(const GstCaps* caps) const {
  const std::string* first = nullptr;
  for (const Entry& entry : entries_) {
    // An entry whose name does not sort before the current best is skipped. The result is the
    // smallest matching name whatever the input order: with "b" then "a" both matching, "a" wins.
    if (first && *first <= entry.package) continue;
    for (const CapsRef& listed : entry.caps)
      if (gst_caps_can_intersect(listed.get(), caps)) {
        first = &entry.package;
        break;
      }
  }
  return first ? *first : std::string();
}

GstDecoderFinder::GstDecoderFinder(PackageIndexSource packageIndex) : packageIndex_(std::move(packageIndex)) {}

GstDecoderFinder::~GstDecoderFinder() = default;

DecodersResult GstDecoderFinder::Find(const std::vector<CodingQuestion>& codings, const DecoderFilter& skipDecoder) {
  DecodersResult result;
  // On a failed start, result.ok stays false and the error is filled.
  if (!StartGStreamer(&result.error)) return result;
  const std::lock_guard lock(mutex_);
  // The lists are built once per finder, under the mutex.
  if (!listed_) {
    listed_ = true;
    // Initialises the pbutils library before its description and installer-detail calls in Answer
    // are used.
    gst_pb_utils_init();
    decoders_ = Factories(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL, nullptr);
    subtitles_ = Factories(GST_ELEMENT_FACTORY_TYPE_ANY, GST_RANK_NONE, &TakesSubtitles);
  }
  result.ok = true;
  for (const CodingQuestion& coding : codings) result.codings.push_back(Answer(coding, skipDecoder));
  return result;
}

CodingDecoder GstDecoderFinder::Answer(const CodingQuestion& coding, const DecoderFilter& skipDecoder) {
  CodingDecoder answer;
  const CapsRef caps(CapsOfCoding(coding));
  // A coding with no caps keeps the default answer state, neither Found nor Missing.
  if (!caps || gst_caps_is_empty(caps.get())) return answer;
  if (IsRawCaps(caps.get())) {
    answer.state = CodingDecoder::State::Found;  // plays as it is
    return answer;
  }
  // Subtitle questions search the subtitle takers and all others the decoders; the first in rank
  // order that accepts the caps and is not skipped is the answer.
  const auto& candidates = coding.kind == CodingQuestion::Kind::Subtitle ? subtitles_ : decoders_;
  for (const GstRef<GstElementFactory>& factory : candidates) {
    if (!gst_element_factory_can_sink_any_caps(factory.get(), caps.get())) continue;
    const char* name = gst_plugin_feature_get_name(factory.get());
    if (skipDecoder && skipDecoder(name)) continue;
    answer.state = CodingDecoder::State::Found;
    answer.element = name;
    return answer;
  }
  answer.state = CodingDecoder::State::Missing;
  const TextRef description(gst_pb_utils_get_decoder_description(caps.get()));
  answer.missing = Text(description.get());
  // The installer detail is built only from fixed caps; for unfixed caps the field stays empty.
  if (gst_caps_is_fixed(caps.get())) {
    const TextRef detail(gst_missing_decoder_installer_detail_new(caps.get()));
    answer.installerDetail = Text(detail.get());
  }
  answer.package = PackageFor(caps.get());
  return answer;
}

std::string GstDecoderFinder::PackageFor(const GstCaps* caps) {
  // The package indices are read only when a coding is first missing. This runs under the lock
  // Find holds.
  if (!packages_) packages_.emplace(packageIndex_ ? packageIndex_() : ReadSystemPackageDecoders());
  return packages_->PackageFor(caps);
}

}  // namespace mv::sys::gst
