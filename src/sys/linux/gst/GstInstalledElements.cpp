/*
 * Builds a report of GStreamer's registry. One pass sorts every element factory into playback or
 * other elements by its class text, each with its long name and plugin file, then sorts both lists
 * by element name. A second pass lists each plugin that has a file, with its version and package,
 * and takes the plugin folder from the core elements' plugin.
 */
#include "sys/linux/gst/GstInstalledElements.h"

#include <gst/gst.h>

#include <algorithm>
#include <string_view>

#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {
namespace {

std::string Text(const char* text) { return text ? text : std::string(); }

// Sources, demuxers, parsers, decoders and sinks make up playback pipelines; by the element's class.
bool IsPlaybackElement(std::string_view klass) {
  // Substring matching, so a class such as "Codec/Decoder/Video" counts through "Decoder".
  for (std::string_view role : {"Source", "Demuxer", "Parser", "Decoder", "Sink"})
    if (klass.find(role) != std::string_view::npos) return true;
  return false;
}

void AddElements(CodecReport& report) {
  // Every element factory: the type filters of the factory list leave plain converters and effects out.
  GList* factories = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_ELEMENT_FACTORY);
  for (GList* item = factories; item; item = item->next) {
    auto* factory = static_cast<GstElementFactory*>(item->data);
    // The plugin reference from the lookup is released when the element has been recorded.
    const GstRef<GstPlugin> plugin(gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory)));
    InstalledElement element{gst_plugin_feature_get_name(factory),
                             Text(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME)),
                             plugin ? Text(gst_plugin_get_filename(plugin.get())) : std::string()};
    const std::string klass = Text(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS));
    (IsPlaybackElement(klass) ? report.playbackElements : report.otherElements).push_back(std::move(element));
  }
  gst_plugin_feature_list_free(factories);
  // Sorted by element name so the report does not depend on registry order.
  const auto byName = [](const InstalledElement& a, const InstalledElement& b) { return a.name < b.name; };
  std::sort(report.playbackElements.begin(), report.playbackElements.end(), byName);
  std::sort(report.otherElements.begin(), report.otherElements.end(), byName);
}

void AddPlugins(CodecReport& report) {
  GList* plugins = gst_registry_get_plugin_list(gst_registry_get());
  for (GList* item = plugins; item; item = item->next) {
    auto* plugin = static_cast<GstPlugin*>(item->data);
    const char* file = gst_plugin_get_filename(plugin);
    if (!file) continue;  // built into the library, no file of its own
    report.plugins.push_back({file, Text(gst_plugin_get_version(plugin)), Text(gst_plugin_get_package(plugin))});
    // The folder comes only from the coreelements plugin; without it pluginFolder stays empty.
    if (std::string_view(gst_plugin_get_name(plugin)) == "coreelements") {
      const TextRef folder(g_path_get_dirname(file));
      report.pluginFolder = folder.get();
    }
  }
  gst_plugin_list_free(plugins);
}

}  // namespace

CodecReport InstalledElements() {
  CodecReport report;
  AddElements(report);
  AddPlugins(report);
  return report;
}

}  // namespace mv::sys::gst
