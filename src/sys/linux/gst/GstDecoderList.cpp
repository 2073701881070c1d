/*
 * Keeps the installed decoders of rank marginal or above, highest rank first, and reports which of
 * them take a video FourCC or an audio format tag. Video and Audio take the mutex and call Listed.
 * Listed starts GStreamer and fills the list once, on the first call. Each code then becomes caps
 * through GstCapsCodes, and Describe collects every listed decoder whose sink accepts those caps,
 * along with its plugin file.
 */
#include "sys/linux/gst/GstDecoderList.h"

#include <string_view>

#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstRef.h"
#include "sys/linux/gst/GstStartup.h"

namespace mv::sys::gst {
namespace {

// The plugin reference is released by GstRef. With no plugin or no file name, the result is empty.
std::string PluginFile(GstElementFactory* factory) {
  const GstRef<GstPlugin> plugin(gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory)));
  const char* file = plugin ? gst_plugin_get_filename(plugin.get()) : nullptr;
  return file ? file : std::string();
}

}  // namespace

bool TakesAnyCaps(GstElementFactory* factory) {
  const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  // Any class containing "Bin" counts, whatever its sink templates.
  if (klass && std::string_view(klass).find("Bin") != std::string_view::npos) return true;
  for (const GList* t = gst_element_factory_get_static_pad_templates(factory); t; t = t->next) {
    auto* pad = static_cast<GstStaticPadTemplate*>(t->data);
    if (pad->direction != GST_PAD_SINK) continue;
    const CapsRef accepted(gst_static_pad_template_get_caps(pad));
    if (gst_caps_is_any(accepted.get())) return true;
  }
  return false;
}

DescribedCoding GstDecoderList::Video(uint32_t fourcc) {
  const std::lock_guard lock(mutex_);
  // When GStreamer could not start, the default DescribedCoding is returned.
  if (!Listed()) return {};
  return Describe(CapsOfFourCC(fourcc), {});
}

DescribedCoding GstDecoderList::Audio(uint16_t tag) {
  const std::lock_guard lock(mutex_);
  if (!Listed()) return {};
  std::string name;
  // Ownership of the caps passes to Describe, which frees them.
  GstCaps* caps = CapsOfFormatTag(tag, &name);
  return Describe(caps, std::move(name));
}

bool GstDecoderList::Listed() {
  // listed_ is set before the start attempt, so a failed start is not retried and started_ stays
  // false for the run.
  if (!listed_) {
    listed_ = true;
    if (!StartGStreamer(nullptr)) return false;
    started_ = true;
    GList* list = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
    list = g_list_sort(list, gst_plugin_feature_rank_compare_func);
    for (GList* item = list; item; item = item->next) {
      auto* factory = static_cast<GstElementFactory*>(item->data);
      if (!TakesAnyCaps(factory)) decoders_.push_back(GST_ELEMENT_FACTORY(gst_object_ref(factory)));
    }
    gst_plugin_feature_list_free(list);
  }
  return started_;
}

// Takes the caps (null: the code is unknown, no coding).
DescribedCoding GstDecoderList::Describe(GstCaps* rawCaps, std::string codingName) {
  const CapsRef caps(rawCaps);
  // Always marked as answered; the coding stays empty unless it is raw or some decoder takes it.
  DescribedCoding described{true, std::nullopt};
  if (!caps) return described;
  Coding coding{IsRawCaps(caps.get()), std::move(codingName), {}};
  // Raw codings skip the scan and keep an empty decoder list.
  if (!coding.raw)
    for (GstElementFactory* factory : decoders_)
      if (gst_element_factory_can_sink_any_caps(factory, caps.get()))
        coding.decoders.emplace_back(gst_plugin_feature_get_name(factory), PluginFile(factory));
  if (coding.raw || !coding.decoders.empty()) described.coding = std::move(coding);
  return described;
}

}  // namespace mv::sys::gst
