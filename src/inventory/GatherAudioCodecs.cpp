// The audio step of the inventory: the drivers' format tags, then the aliases and files that the
// driver cache gives them.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "text/TextField.h"
#include "inventory/InventoryGathering.h"
#include "inventory/SystemInfo.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

constexpr uint32_t kPcmTag = 1;
constexpr size_t kAliasNameMax = 99;
constexpr size_t kTagCacheItemSize = 8;  // the tag, then the largest format size of the tag

std::string VersionText(uint32_t version) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u", version >> 24, (version >> 16) & 0xFF, version & 0xFFFF);
  return text;
}

std::string TagText(uint32_t tag) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", tag);
  return text;
}

uint32_t LE32(const std::vector<uint8_t>& data, size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

void ListDriverFormats(const sys::AudioDriver& driver, bool& pcmListed) {
  CodecInfo& c = CurrentCodec();
  SetText(c.version, VersionText(driver.version));
  SetText(c.company, driver.shortName);
  for (uint32_t index = 0; index < driver.formatTagCount; ++index) {
    if (index >= driver.formatTags.size()) break;  // the tag's details cannot be read
    const sys::AudioFormatTag& tag = driver.formatTags[index];
    if (tag.formatTag == kPcmTag) {
      if (pcmListed) continue;
      pcmListed = true;
    }
    SetText(c.id, TagText(tag.formatTag));
    c.formatTag = static_cast<int32_t>(tag.formatTag);
    SetText(c.name, tag.name);
    c.disabled = 0;
    InventoryList(CodecKind::Audio).push_back(c);
  }
}

// The format tags an alias's cache lists, in order; nothing when its values cannot be read.
std::optional<std::vector<uint32_t>> CachedTags(const sys::Registry& registry, const std::string& aliasKey) {
  const auto count = registry.QueryValue(sys::RegRoot::LocalMachine, aliasKey, "cFormatTags");
  const auto cache = registry.QueryValue(sys::RegRoot::LocalMachine, aliasKey, "aFormatTagCache");
  if (!count || count->data.size() != 4 || !cache) return std::nullopt;
  // A count beyond the items present reads only the items present.
  const size_t items = std::min<size_t>(LE32(count->data, 0), cache->data.size() / kTagCacheItemSize);
  std::vector<uint32_t> tags;
  for (size_t i = 0; i < items; ++i) tags.push_back(LE32(cache->data, i * kTagCacheItemSize));
  return tags;
}

// Gives each tag the alias writes as cached to the first entry of that tag that has no alias yet,
// together with the alias's driver file.
void ReadAcmDriverCache(sys::CodecManagers& managers) {
  const sys::Registry& registry = sys::CodecRegistrations();
  if (!registry.KeyExists(sys::RegRoot::LocalMachine, sys::kAcmDriverCacheKey)) return;
  std::vector<CodecInfo>& audio = InventoryList(CodecKind::Audio);
  for (const std::string& alias : registry.SubKeyNames(sys::RegRoot::LocalMachine, sys::kAcmDriverCacheKey)) {
    const size_t dot = alias.find('.');
    if (alias.size() > kAliasNameMax || dot == std::string::npos) continue;  // not a driver alias
    const auto tags = CachedTags(registry, std::string(sys::kAcmDriverCacheKey) + "\\" + alias);
    if (!tags) continue;
    for (uint32_t tag : *tags) {
      if (tag == kPcmTag) continue;
      for (CodecInfo& entry : audio) {
        if (static_cast<uint32_t>(entry.formatTag) != tag || GetText(entry.id).find('.') != std::string_view::npos)
          continue;
        SetText(entry.id, std::string(GetText(entry.id)) + "." + alias.substr(dot + 1));
        const auto driver = sys::QueryText(registry, sys::RegRoot::LocalMachine, sys::kDrivers32Key, alias);
        if (driver) SetText(entry.fileName, DriverFilePath(managers, *driver));
        break;
      }
    }
  }
}

}  // namespace

void GatherAudioCodecs(sys::CodecManagers& managers) {
  ResetCurrent();
  bool pcmListed = false;
  for (const sys::AudioDriver& driver : managers.AudioDrivers()) {
    if (!driver.opens) continue;
    ListDriverFormats(driver, pcmListed);
  }
  ReadAcmDriverCache(managers);
}

}  // namespace mv
