/*
 * Answers which installed GStreamer decoder takes a video FourCC or a WAVE audio tag, through one
 * process-wide table whose every entry point takes the same mutex. A question looks first in this
 * run's map for the code, then in the cache of earlier runs, and only then calls a describer that
 * starts GStreamer, lists the decoders once, and tests each decoder's sink against the code's
 * caps. Every answer is kept in the map, including "no coding". Answers reach the cache only once
 * GStreamer has started. The cache is built on the first question with whatever path KeepAnswersIn
 * has set by then.
 */
#include "sys/linux/gst/GstDecoderTable.h"

#include <gst/gst.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstDecoderCache.h"
#include "sys/linux/gst/GstRef.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {
namespace {

// A bin (decodebin and the like) or an element whose sink takes any caps would claim every coding.
bool TakesAnything(GstElementFactory* factory) {
  // A class that names "Bin" counts as a bin; otherwise one sink template whose caps are ANY is
  // enough.
  const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  if (klass && std::string_view(klass).find("Bin") != std::string_view::npos) return true;
  for (const GList* t = gst_element_factory_get_static_pad_templates(factory); t; t = t->next) {
    auto* pad = static_cast<GstStaticPadTemplate*>(t->data);
    if (pad->direction != GST_PAD_SINK) continue;
    // The template caps come back as a reference that CapsRef releases at the end of each pass.
    const CapsRef accepted(gst_static_pad_template_get_caps(pad));
    if (gst_caps_is_any(accepted.get())) return true;
  }
  return false;
}

// Empty when the factory has no plugin or the plugin has no file of its own; GstRef drops the
// plugin reference the lookup returned.
std::string PluginFile(GstElementFactory* factory) {
  const GstRef<GstPlugin> plugin(gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory)));
  const char* file = plugin ? gst_plugin_get_filename(plugin.get()) : nullptr;
  return file ? file : std::string();
}

// A raw coding matches even when every decoder would be skipped. Otherwise the first decoder the
// skip test lets through wins, and the list is already ordered highest rank first.
std::optional<DecoderMatch> FirstDecoder(const std::optional<Coding>& coding, const SkipDecoder& skip) {
  if (!coding) return std::nullopt;
  if (coding->raw) return DecoderMatch{true, {}, {}, coding->name};
  for (const auto& [element, file] : coding->decoders)
    if (!skip || !skip(element)) return DecoderMatch{false, element, file, coding->name};
  return std::nullopt;
}

class DecoderTable {
 public:
  std::optional<DecoderMatch> Video(uint32_t fourcc, const SkipDecoder& skip) {
    const std::lock_guard lock(mutex_);
    return FirstDecoder(VideoCoding(fourcc), skip);
  }

  // Ignores any skip test: every listed decoder of the coding counts.
  bool Decodes(std::string_view element, uint32_t fourcc) {
    const std::lock_guard lock(mutex_);
    const std::optional<Coding>& coding = VideoCoding(fourcc);
    return coding && std::any_of(coding->decoders.begin(), coding->decoders.end(),
                                 [&](const auto& decoder) { return decoder.first == element; });
  }

  std::optional<DecoderMatch> Audio(uint16_t tag, const SkipDecoder& skip) {
    const std::lock_guard lock(mutex_);
    return FirstDecoder(Answer(audio_, CodeKind::Audio, tag, [&] {
                          std::string name;
                          // GStreamer is started inside the describer, so a code the cache already
                          // holds never starts it; name is filled by the caps lookup.
                          CapsRef caps = Started() ? CapsRef(CapsOfFormatTag(tag, &name)) : CapsRef();
                          return Describe(std::move(caps), std::move(name));
                        }),
                        skip);
  }

  // The path only matters until Cache() first builds the cache; a later call changes nothing that
  // is kept.
  void KeepAnswersIn(std::string path) {
    const std::lock_guard lock(mutex_);
    cachePath_ = std::move(path);
  }

 private:
  // The decoders of rank marginal or above, highest rank first; none when GStreamer cannot start.
  bool Started() {
    if (!listed_) {
      // Set before starting, so a failed start is not retried on later questions and started_
      // stays false.
      listed_ = true;
      if (!StartGStreamer(nullptr)) return false;
      started_ = true;
      GList* list = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
      list = g_list_sort(list, gst_plugin_feature_rank_compare_func);
      for (GList* item = list; item; item = item->next) {
        auto* factory = static_cast<GstElementFactory*>(item->data);
        // Each kept factory gets its own reference, because freeing the list below drops the
        // list's references.
        if (!TakesAnything(factory)) decoders_.push_back(GST_ELEMENT_FACTORY(gst_object_ref(factory)));
      }
      gst_plugin_feature_list_free(list);
    }
    return started_;
  }

  // Looked up on the first question about the FourCC; the caller holds the lock.
  const std::optional<Coding>& VideoCoding(uint32_t fourcc) {
    return Answer(video_, CodeKind::Video, fourcc, [&] {
      CapsRef caps = Started() ? CapsRef(CapsOfFourCC(fourcc)) : CapsRef();
      return Describe(std::move(caps), {});
    });
  }

  // The answer for a code: this run's, else an earlier run's, else describe()'s, which asks
  // GStreamer and is kept for later runs when GStreamer could answer. The caller holds the lock.
  template <typename Code, typename Describer>
  const std::optional<Coding>& Answer(std::map<Code, std::optional<Coding>>& answers, CodeKind kind, Code code,
                                      Describer describe) {
    // A hit here may be an empty answer: the code was already asked about and has no coding.
    if (const auto known = answers.find(code); known != answers.end()) return known->second;
    // An empty outer optional means the cache does not know the code; a present but empty inner
    // one means it is known to have no coding.
    std::optional<std::optional<Coding>> kept = Cache().Find(kind, code);
    if (!kept) {
      kept = describe();
      // An answer made while GStreamer could not start is not kept, so a later run that can start
      // GStreamer asks again.
      if (started_) Cache().Keep(kind, code, *kept);
    }
    // std::map keeps element references valid across later insertions, so the returned reference
    // outlives further questions.
    return answers.emplace(code, std::move(*kept)).first->second;
  }

  std::optional<Coding> Describe(CapsRef caps, std::string codingName) {
    if (!caps) return std::nullopt;
    // A raw coding skips the decoder search: it needs none.
    Coding coding{IsRawCaps(caps.get()), std::move(codingName), {}};
    if (!coding.raw)
      for (GstElementFactory* factory : decoders_)
        if (gst_element_factory_can_sink_any_caps(factory, caps.get()))
          coding.decoders.emplace_back(gst_plugin_feature_get_name(factory), PluginFile(factory));
    // A compressed coding that no listed decoder sinks is reported as nothing, just like a code
    // without caps.
    if (!coding.raw && coding.decoders.empty()) return std::nullopt;
    return coding;
  }

  // The answers of earlier runs, made on the first question (the path is set by then); the caller
  // holds the lock.
  DecoderCache& Cache() {
    // Built once; later changes to cachePath_ do not reach it.
    if (!cache_) cache_.emplace(cachePath_, InstalledPluginsStamp());
    return *cache_;
  }

  std::mutex mutex_;
  std::string cachePath_;
  std::optional<DecoderCache> cache_;
  bool listed_ = false;
  bool started_ = false;
  std::vector<GstElementFactory*> decoders_;  // references held for the run
  std::map<uint32_t, std::optional<Coding>> video_;
  std::map<uint16_t, std::optional<Coding>> audio_;
};

DecoderTable& Table() {
  // A function-local static, so the table is built on first use, and its construction is
  // thread-safe in C++.
  static DecoderTable table;
  return table;
}

}  // namespace

std::optional<DecoderMatch> VideoDecoderFor(uint32_t fourcc, const SkipDecoder& skip) {
  return Table().Video(fourcc, skip);
}
std::optional<DecoderMatch> AudioDecoderFor(uint16_t tag, const SkipDecoder& skip) { return Table().Audio(tag, skip); }

bool DecodesFourCC(std::string_view element, uint32_t fourcc) { return Table().Decodes(element, fourcc); }

void KeepDecoderAnswersIn(std::string path) { Table().KeepAnswersIn(std::move(path)); }

}  // namespace mv::sys::gst
