#include "sys/linux/gst/GstDecoderTable.h"

#include <gst/gst.h>

#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstRef.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {
namespace {

// A bin (decodebin and the like) or an element whose sink takes any caps would claim every coding.
bool TakesAnything(GstElementFactory* factory) {
  const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  if (klass && std::string_view(klass).find("Bin") != std::string_view::npos) return true;
  for (const GList* t = gst_element_factory_get_static_pad_templates(factory); t; t = t->next) {
    auto* pad = static_cast<GstStaticPadTemplate*>(t->data);
    if (pad->direction != GST_PAD_SINK) continue;
    const CapsRef accepted(gst_static_pad_template_get_caps(pad));
    if (gst_caps_is_any(accepted.get())) return true;
  }
  return false;
}

std::string PluginFile(GstElementFactory* factory) {
  const GstRef<GstPlugin> plugin(gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory)));
  const char* file = plugin ? gst_plugin_get_filename(plugin.get()) : nullptr;
  return file ? file : std::string();
}

class DecoderTable {
 public:
  std::optional<DecoderMatch> Video(uint32_t fourcc) {
    const std::lock_guard lock(mutex_);
    if (const auto known = video_.find(fourcc); known != video_.end()) return known->second;
    if (Decoders().empty()) return video_[fourcc] = std::nullopt;  // GStreamer did not start
    return video_[fourcc] = Match(CapsRef(CapsOfFourCC(fourcc)), {});
  }

  std::optional<DecoderMatch> Audio(uint16_t tag) {
    const std::lock_guard lock(mutex_);
    if (const auto known = audio_.find(tag); known != audio_.end()) return known->second;
    if (Decoders().empty()) return audio_[tag] = std::nullopt;
    std::string name;
    CapsRef caps(CapsOfFormatTag(tag, &name));
    return audio_[tag] = Match(std::move(caps), std::move(name));
  }

 private:
  // The decoders of rank marginal or above, highest rank first.
  const std::vector<GstElementFactory*>& Decoders() {
    if (!listed_) {
      listed_ = true;
      if (!StartGStreamer(nullptr)) return decoders_;
      GList* list = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
      list = g_list_sort(list, gst_plugin_feature_rank_compare_func);
      for (GList* item = list; item; item = item->next) {
        auto* factory = static_cast<GstElementFactory*>(item->data);
        if (!TakesAnything(factory)) decoders_.push_back(GST_ELEMENT_FACTORY(gst_object_ref(factory)));
      }
      gst_plugin_feature_list_free(list);
    }
    return decoders_;
  }

  std::optional<DecoderMatch> Match(CapsRef caps, std::string codingName) {
    if (!caps) return std::nullopt;
    if (IsRawCaps(caps.get())) return DecoderMatch{true, {}, {}, std::move(codingName)};
    for (GstElementFactory* factory : decoders_)
      if (gst_element_factory_can_sink_any_caps(factory, caps.get()))
        return DecoderMatch{false, gst_plugin_feature_get_name(factory), PluginFile(factory), std::move(codingName)};
    return std::nullopt;
  }

  std::mutex mutex_;
  bool listed_ = false;
  std::vector<GstElementFactory*> decoders_;  // references held for the run
  std::map<uint32_t, std::optional<DecoderMatch>> video_;
  std::map<uint16_t, std::optional<DecoderMatch>> audio_;
};

DecoderTable& Table() {
  static DecoderTable table;
  return table;
}

}  // namespace

std::optional<DecoderMatch> VideoDecoderFor(uint32_t fourcc) { return Table().Video(fourcc); }
std::optional<DecoderMatch> AudioDecoderFor(uint16_t tag) { return Table().Audio(tag); }

}  // namespace mv::sys::gst
