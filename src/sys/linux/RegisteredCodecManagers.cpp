#include "sys/linux/RegisteredCodecManagers.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv::sys {
namespace {

constexpr char kMarker = ':';
constexpr uint32_t kPcmTag = 1;
constexpr std::string_view kAliasPrefix = "msacm.";

enum class KeepMarkers { None, One, All };

// Writes the registrations, touching a value only when it does not hold the wanted data already (so
// an unchanged inventory leaves the store file alone).
class Registrar {
 public:
  explicit Registrar(Registry& registry) : registry_(registry) {}

  void Set(RegRoot root, const std::string& key, std::string_view name, const RegValue& value) {
    registry_.CreateKey(root, key);
    if (registry_.QueryValue(root, key, name) != value) registry_.SetValue(root, key, name, value);
  }

  // Sets text, led by the disable markers the value carries now as keep says: a driver or an
  // instance carries at most one, a class description every one it was given. Returns the new value.
  std::string SetText(RegRoot root, const std::string& key, std::string_view name, const std::string& text,
                      KeepMarkers keep) {
    const auto current = QueryText(registry_, root, key, name);
    size_t markers = 0;
    if (current && keep != KeepMarkers::None) {
      markers = std::min(current->find_first_not_of(kMarker), current->size());
      if (keep == KeepMarkers::One) markers = std::min<size_t>(markers, 1);
    }
    const std::string wanted = std::string(markers, kMarker) + text;
    Set(root, key, name, RegValue::String(wanted));
    return wanted;
  }

  void SetClass(const InstalledElement& element) {
    SetText(RegRoot::ClassesRoot, ClassKey(element.name), "", element.longName, KeepMarkers::All);
    SetText(RegRoot::ClassesRoot, InprocServerKey(element.name), "", element.file, KeepMarkers::None);
  }

  Registry& registry() { return registry_; }

 private:
  Registry& registry_;
};

// "1.22.0" -> 1, 22, 0 (missing or unreadable parts are 0).
std::array<uint32_t, 4> VersionParts(std::string_view text) {
  std::array<uint32_t, 4> parts{};
  size_t at = 0;
  for (uint32_t& part : parts) {
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), part);
    if (error != std::errc()) part = 0;
    at = static_cast<size_t>(end - text.data());
    if (at >= text.size() || text[at] != '.') break;
    ++at;
  }
  return parts;
}

uint32_t DriverVersion(std::string_view text) {
  const auto parts = VersionParts(text);
  return std::min<uint32_t>(parts[0], 0xFF) << 24 | std::min<uint32_t>(parts[1], 0xFF) << 16 |
         std::min<uint32_t>(parts[2], 0xFFFF);
}

const InstalledPlugin* FindPlugin(const CodecReport& report, std::string_view file) {
  for (const InstalledPlugin& plugin : report.plugins)
    if (plugin.file == file) return &plugin;
  return nullptr;
}

}  // namespace

const CodecReport& RegisteredCodecManagers::Report() {
  if (!report_) report_ = inventory_.Report();
  return *report_;
}

std::vector<VideoCompressor> RegisteredCodecManagers::VideoCompressors() {
  Registrar registrar(SystemRegistry());
  std::vector<VideoCompressor> compressors;
  for (const InstalledDecoder& decoder : Report().videoDecoders) {
    const std::string driver = registrar.SetText(RegRoot::LocalMachine, std::string(kDrivers32Key),
                                                 VideoDriverValueName(decoder.fourCC), decoder.file, KeepMarkers::One);
    compressors.push_back({decoder.fourCC, driver});
  }
  registrar.registry().Flush();
  return compressors;
}

std::vector<AudioDriver> RegisteredCodecManagers::AudioDrivers() {
  const CodecReport& report = Report();
  std::vector<AudioDriver> drivers;
  std::vector<const InstalledDecoder*> firstOfDriver;
  for (const InstalledDecoder& decoder : report.audioDecoders) {
    auto found = std::find_if(firstOfDriver.begin(), firstOfDriver.end(),
                              [&](const InstalledDecoder* d) { return d->element == decoder.element; });
    if (found == firstOfDriver.end()) {
      // A decoder turns its formats into PCM, so like an audio compression driver it lists PCM too.
      const InstalledPlugin* plugin = FindPlugin(report, decoder.file);
      AudioDriver driver;
      driver.version = plugin ? DriverVersion(plugin->version) : 0;
      driver.shortName = plugin ? plugin->package : std::string();
      driver.formatTags.push_back({kPcmTag, "PCM"});
      drivers.push_back(std::move(driver));
      firstOfDriver.push_back(&decoder);
      found = firstOfDriver.end() - 1;
    }
    AudioDriver& driver = drivers[static_cast<size_t>(found - firstOfDriver.begin())];
    driver.formatTags.push_back({decoder.formatTag, decoder.codingName});
    driver.formatTagCount = static_cast<uint32_t>(driver.formatTags.size());
  }

  // The driver cache and the drivers' files, with the aliases of drivers that are gone removed.
  Registrar registrar(SystemRegistry());
  Registry& registry = registrar.registry();
  const std::string cacheKey(kAcmDriverCacheKey);
  const std::string driversKey(kDrivers32Key);
  registry.CreateKey(RegRoot::LocalMachine, cacheKey);
  std::set<std::string> aliases;
  for (size_t i = 0; i < drivers.size(); ++i) {
    const std::string alias = std::string(kAliasPrefix) + firstOfDriver[i]->element;
    aliases.insert(alias);
    registrar.SetText(RegRoot::LocalMachine, driversKey, alias, firstOfDriver[i]->file, KeepMarkers::None);
    const std::string key = cacheKey + "\\" + alias;
    std::vector<uint8_t> cache;  // per tag: the tag, then the largest format size (not known here: 0)
    for (const AudioFormatTag& tag : drivers[i].formatTags)
      for (uint32_t v : {tag.formatTag, 0u})
        for (int shift = 0; shift < 32; shift += 8) cache.push_back(static_cast<uint8_t>(v >> shift));
    registrar.Set(RegRoot::LocalMachine, key, "cFormatTags", RegValue::Dword(drivers[i].formatTagCount));
    registrar.Set(RegRoot::LocalMachine, key, "aFormatTagCache", RegValue::Binary(std::move(cache)));
  }
  for (const std::string& alias : registry.SubKeyNames(RegRoot::LocalMachine, cacheKey))
    if (!aliases.count(alias)) registry.DeleteKey(RegRoot::LocalMachine, cacheKey + "\\" + alias);
  for (const std::string& name : registry.ValueNames(RegRoot::LocalMachine, driversKey))
    if (name.starts_with(kAliasPrefix) && !aliases.count(name)) registry.DeleteValue(RegRoot::LocalMachine, driversKey, name);
  registry.Flush();
  return drivers;
}

std::vector<FilterMoniker> RegisteredCodecManagers::LegacyFilters() {
  Registrar registrar(SystemRegistry());
  std::vector<FilterMoniker> monikers;
  for (const InstalledElement& element : Report().playbackElements) {
    const std::string instance = FilterInstanceKey(element.name);
    FilterMoniker moniker;
    moniker.clsid = registrar.SetText(RegRoot::ClassesRoot, instance, "CLSID", element.name, KeepMarkers::One);
    moniker.friendlyName =
        registrar.SetText(RegRoot::ClassesRoot, instance, "FriendlyName", element.longName, KeepMarkers::None);
    registrar.SetClass(element);
    monikers.push_back(std::move(moniker));
  }
  registrar.registry().Flush();
  return monikers;
}

std::vector<MediaObject> RegisteredCodecManagers::MediaObjects() {
  Registrar registrar(SystemRegistry());
  std::vector<MediaObject> objects;
  for (const InstalledElement& element : Report().otherElements) {
    registrar.SetClass(element);
    objects.push_back({element.name, element.longName});
  }
  registrar.registry().Flush();
  return objects;
}

std::optional<std::string> RegisteredCodecManagers::SystemFolder() {
  const std::string& folder = Report().pluginFolder;
  return folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}

std::optional<VersionResource> RegisteredCodecManagers::ReadVersionResource(const std::string& path) {
  const InstalledPlugin* plugin = FindPlugin(Report(), path);
  if (!plugin) return ReadFileVersionResource(FromNative(path));
  VersionResource resource;
  const auto parts = VersionParts(plugin->version);
  resource.fileVersion = uint64_t{std::min<uint32_t>(parts[0], 0xFFFF)} << 48 |
                         uint64_t{std::min<uint32_t>(parts[1], 0xFFFF)} << 32 |
                         uint64_t{std::min<uint32_t>(parts[2], 0xFFFF)} << 16 | std::min<uint32_t>(parts[3], 0xFFFF);
  resource.stringTables.push_back({"040904E4",
                                   {{"FileDescription", plugin->description},
                                    {"FileVersion", plugin->version},
                                    {"CompanyName", plugin->package}}});
  return resource;
}

}  // namespace mv::sys
