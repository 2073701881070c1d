/*
 * Implements the Linux codec managers by writing the framework's inventory into the registration
 * store and answering each list from what was written. Report() fetches the inventory once per
 * object and, when that report's fingerprint differs from the one kept under the source key,
 * deletes the machine and class registrations and notes the new fingerprint. Every list method
 * calls Report() first, so any wipe comes before registrations are written. Each list method then
 * writes its part of the report through a Registrar, which writes only values whose stored data
 * differs, and flushes the store once at the end.
 */
#include "sys/linux/RegisteredCodecManagers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv::sys {
namespace {

// Leading character of a disabled entry; a class description may carry several, and SetClass keeps
// their count.
constexpr char kMarker = ':';
constexpr uint32_t kPcmTag = 1;
// Prefix of each audio driver's alias: an element named x registers as msacm.x.
constexpr std::string_view kAliasPrefix = "msacm.";

// Writes the registrations, touching a value only when it does not hold the wanted data already (so
// an unchanged inventory leaves the store file alone).
class Registrar {
 public:
  explicit Registrar(Registry& registry) : registry_(registry) {}

  // The key is created first, so the query and the write always have a key to work on; the value
  // is written only when the stored one compares unequal.
  void Set(RegRoot root, const std::string& key, std::string_view name, const RegValue& value) {
    registry_.CreateKey(root, key);
    if (registry_.QueryValue(root, key, name) != value) registry_.SetValue(root, key, name, value);
  }

  // Sets text, led by the disable marker when disabled. Returns the new value.
  std::string SetText(RegRoot root, const std::string& key, std::string_view name, const std::string& text,
                      bool disabled) {
    // One marker is prepended: "abc" disabled becomes ":abc". Callers put the returned string in
    // their lists, so a disabled entry shows its marker there too.
    const std::string wanted = disabled ? kMarker + text : text;
    Set(root, key, name, RegValue::String(wanted));
    return wanted;
  }

  // The class key's description keeps every marker it was given, and has one while the element is
  // disabled.
  void SetClass(const InstalledElement& element, bool disabled) {
    const std::string key = ClassKey(element.name);
    const auto current = QueryText(registry_, RegRoot::ClassesRoot, key, "");
    // Counts the leading markers. "::Name" gives 2, and so it is rewritten with two markers even
    // when enabled. A description made only of markers yields npos, which the min turns into its
    // full length. No description gives 0.
    size_t markers = current ? std::min(current->find_first_not_of(kMarker), current->size()) : 0;
    if (disabled) markers = std::max<size_t>(markers, 1);
    Set(RegRoot::ClassesRoot, key, "", RegValue::String(std::string(markers, kMarker) + element.longName));
    // The implementing file goes under the in-process server key and never carries a marker.
    SetText(RegRoot::ClassesRoot, InprocServerKey(element.name), "", element.file, false);
  }

  Registry& registry() { return registry_; }

 private:
  Registry& registry_;
};

// What the registrations were made from: a digest of everything the framework reported.
std::string ReportFingerprint(const CodecReport& report) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  // Each field's bytes are folded in, then 0xFF, so the field pairs "ab","c" and "a","bc" hash
  // differently.
  const auto add = [&](std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    hash = (hash ^ 0xFF) * 0x100000001b3ull;  // a byte no UTF-8 text holds ends each field
  };
  // The section words "decoders", "elements" and "plugins" mark where each list starts, so the
  // same entries split differently between lists give another digest.
  for (const auto* decoders : {&report.videoDecoders, &report.audioDecoders}) {
    add("decoders");
    for (const InstalledDecoder& d : *decoders) {
      for (std::string_view text : {std::string_view(d.fourCC), std::string_view(d.codingName),
                                    std::string_view(d.element), std::string_view(d.file)})
        add(text);
      // The format tag enters as decimal text, so tag 85 adds the two bytes "85".
      add(std::to_string(d.formatTag));
    }
  }
  for (const auto* elements : {&report.playbackElements, &report.otherElements}) {
    add("elements");
    for (const InstalledElement& e : *elements)
      for (std::string_view text : {std::string_view(e.name), std::string_view(e.longName), std::string_view(e.file)})
        add(text);
  }
  add("plugins");
  for (const InstalledPlugin& p : report.plugins)
    for (std::string_view text : {std::string_view(p.file), std::string_view(p.version), std::string_view(p.package)})
      add(text);
  add(report.pluginFolder);
  // 16 hex digits plus the terminator; %016llx zero-pads, so every fingerprint is exactly 16
  // characters.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// "1.22.0" -> 1, 22, 0 (missing or unreadable parts are 0).
std::array<uint32_t, 4> VersionParts(std::string_view text) {
  std::array<uint32_t, 4> parts{};
  size_t at = 0;
  for (uint32_t& part : parts) {
    // from_chars stops at the first non-digit. On failure, end is the start pointer, so the loop
    // goes on only if that character is a dot. Examples: "1.22.0" gives {1,22,0,0}, "1..2" gives
    // {1,0,2,0}, "1.x" gives {1,0,0,0}, and empty text gives all zeros.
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
  // The major goes in the top 8 bits, the minor in the next 8 and the third part in the low 16,
  // each clamped to its width. "1.22.0" gives 0x01160000, and a minor of 300 becomes 0xFF.
  return std::min<uint32_t>(parts[0], 0xFF) << 24 | std::min<uint32_t>(parts[1], 0xFF) << 16 |
         std::min<uint32_t>(parts[2], 0xFFFF);
}

// Compares by exact file string; the first plugin with that file wins.
const InstalledPlugin* FindPlugin(const CodecReport& report, std::string_view file) {
  for (const InstalledPlugin& plugin : report.plugins)
    if (plugin.file == file) return &plugin;
  return nullptr;
}

}  // namespace

const CodecReport& RegisteredCodecManagers::Report() {
  // The report is cached, so the inventory and the fingerprint check run once per object.
  if (report_) return *report_;
  report_ = inventory_.Report();
  // Registrations made from another report are removed, those of elements that are gone with them.
  Registry& registry = CodecRegistrations();
  const RegValue fingerprint = RegValue::String(ReportFingerprint(*report_));
  if (registry.QueryValue(RegRoot::LocalMachine, kRegistrationsSourceKey, "Fingerprint") != fingerprint) {
    registry.DeleteKey(RegRoot::LocalMachine, kMachineRegistrationsKey);
    registry.DeleteKey(RegRoot::ClassesRoot, kClassRegistrationsKey);
    registry.CreateKey(RegRoot::LocalMachine, kRegistrationsSourceKey);
    registry.SetValue(RegRoot::LocalMachine, kRegistrationsSourceKey, "Fingerprint", fingerprint);
    // Flushed here so the wipe and the new fingerprint reach the store even when no list writes
    // afterwards.
    registry.Flush();
  }
  return *report_;
}

std::vector<VideoCompressor> RegisteredCodecManagers::VideoCompressors() {
  const CodecReport& report = Report();
  Registrar registrar(CodecRegistrations());
  std::vector<VideoCompressor> compressors;
  for (const InstalledDecoder& decoder : report.videoDecoders) {
    // The FourCC's driver value holds the decoder's file, marked when the user disabled that
    // FourCC; the list reports the stored text, marker included.
    const std::string driver = registrar.SetText(RegRoot::LocalMachine, std::string(kDrivers32Key),
                                                 VideoDriverValueName(decoder.fourCC), decoder.file,
                                                 videoCodecDisabled_(decoder.fourCC));
    compressors.push_back({decoder.fourCC, driver});
  }
  // One flush after all values are set, not one per decoder.
  registrar.registry().Flush();
  return compressors;
}

std::vector<AudioDriver> RegisteredCodecManagers::AudioDrivers() {
  const CodecReport& report = Report();
  std::vector<AudioDriver> drivers;
  // firstOfDriver[i] is the first decoder seen for drivers[i]'s element, so the two vectors stay
  // index-aligned; decoders are grouped by element name.
  std::vector<const InstalledDecoder*> firstOfDriver;
  for (const InstalledDecoder& decoder : report.audioDecoders) {
    auto found = std::find_if(firstOfDriver.begin(), firstOfDriver.end(),
                              [&](const InstalledDecoder* d) { return d->element == decoder.element; });
    if (found == firstOfDriver.end()) {
      // A decoder turns its formats into PCM, so like an audio compression driver it lists PCM too.
      const InstalledPlugin* plugin = FindPlugin(report, decoder.file);
      AudioDriver driver;
      // Version and short name come from the plugin whose file matches the decoder's; without such
      // a plugin they stay 0 and empty.
      driver.version = plugin ? DriverVersion(plugin->version) : 0;
      driver.shortName = plugin ? plugin->package : std::string();
      driver.formatTags.push_back({kPcmTag, "PCM"});
      drivers.push_back(std::move(driver));
      firstOfDriver.push_back(&decoder);
      // Points found at the pair just added, so the shared code below handles new and existing
      // drivers alike.
      found = firstOfDriver.end() - 1;
    }
    AudioDriver& driver = drivers[static_cast<size_t>(found - firstOfDriver.begin())];
    driver.formatTags.push_back({decoder.formatTag, decoder.codingName});
    // Updated on every decoder, so it ends equal to the number of tags: an element with two
    // decoders gives 3, PCM plus two.
    driver.formatTagCount = static_cast<uint32_t>(driver.formatTags.size());
  }

  // The driver cache and the drivers' files.
  Registrar registrar(CodecRegistrations());
  const std::string cacheKey(kAcmDriverCacheKey);
  const std::string driversKey(kDrivers32Key);
  // The cache key exists even when there are no drivers.
  registrar.registry().CreateKey(RegRoot::LocalMachine, cacheKey);
  for (size_t i = 0; i < drivers.size(); ++i) {
    const std::string alias = std::string(kAliasPrefix) + firstOfDriver[i]->element;
    // The drivers key maps each alias to the file of the element's first decoder, never marked.
    registrar.SetText(RegRoot::LocalMachine, driversKey, alias, firstOfDriver[i]->file, false);
    const std::string key = cacheKey + "\\" + alias;
    std::vector<uint8_t> cache;  // per tag: the tag, then the largest format size (not known here: 0)
    for (const AudioFormatTag& tag : drivers[i].formatTags)
      for (uint32_t v : {tag.formatTag, 0u})
        for (int shift = 0; shift < 32; shift += 8) cache.push_back(static_cast<uint8_t>(v >> shift));
    registrar.Set(RegRoot::LocalMachine, key, "cFormatTags", RegValue::Dword(drivers[i].formatTagCount));
    registrar.Set(RegRoot::LocalMachine, key, "aFormatTagCache", RegValue::Binary(std::move(cache)));
  }
  registrar.registry().Flush();
  return drivers;
}

std::vector<FilterMoniker> RegisteredCodecManagers::LegacyFilters() {
  const CodecReport& report = Report();
  Registrar registrar(CodecRegistrations());
  std::vector<FilterMoniker> monikers;
  for (const InstalledElement& element : report.playbackElements) {
    const std::string instance = FilterInstanceKey(element.name);
    const bool disabled = elementDisabled_(element.name);
    FilterMoniker moniker;
    // Only the CLSID value carries the disable marker. The friendly name never does, and SetClass
    // marks the class description.
    moniker.clsid = registrar.SetText(RegRoot::ClassesRoot, instance, "CLSID", element.name, disabled);
    moniker.friendlyName = registrar.SetText(RegRoot::ClassesRoot, instance, "FriendlyName", element.longName, false);
    registrar.SetClass(element, disabled);
    monikers.push_back(std::move(moniker));
  }
  registrar.registry().Flush();
  return monikers;
}

std::vector<MediaObject> RegisteredCodecManagers::MediaObjects() {
  const CodecReport& report = Report();
  Registrar registrar(CodecRegistrations());
  std::vector<MediaObject> objects;
  for (const InstalledElement& element : report.otherElements) {
    // Other elements are never marked as disabled here, though SetClass keeps markers already in
    // their class description.
    registrar.SetClass(element, false);
    objects.push_back({element.name, element.longName});
  }
  registrar.registry().Flush();
  return objects;
}

std::optional<std::string> RegisteredCodecManagers::SystemFolder() {
  const std::string& folder = Report().pluginFolder;
  // An empty plugin folder in the report means there is no system folder.
  return folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}

std::optional<VersionResource> RegisteredCodecManagers::ReadVersionResource(const std::string& path) {
  const InstalledPlugin* plugin = FindPlugin(Report(), path);
  // A path that is not exactly a plugin file of the report is read from disk through FromNative.
  if (!plugin) return ReadFileVersionResource(FromNative(path));
  VersionResource resource;
  const auto parts = VersionParts(plugin->version);
  // Four parts, each clamped to 16 bits, are packed from high to low: "1.22.0" gives
  // 0x0001001600000000.
  resource.fileVersion = uint64_t{std::min<uint32_t>(parts[0], 0xFFFF)} << 48 |
                         uint64_t{std::min<uint32_t>(parts[1], 0xFFFF)} << 32 |
                         uint64_t{std::min<uint32_t>(parts[2], 0xFFFF)} << 16 | std::min<uint32_t>(parts[3], 0xFFFF);
  // No description: a plugin file holds many elements, and its description names none of them.
  resource.stringTables.push_back({"040904E4", {{"FileVersion", plugin->version}, {"CompanyName", plugin->package}}});
  return resource;
}

}  // namespace mv::sys
