#include "inventory/CodecMarkers.h"

#include <string>

#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

using sys::RegRoot;

constexpr char kMarker = ':';

bool Marked(std::string_view text) { return !text.empty() && text.front() == kMarker; }

void MarkVideoDriver(sys::Registry& registry, std::string_view fourCC, bool disable) {
  const std::string name = sys::VideoDriverValueName(fourCC);
  const auto driver = sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, name);
  if (!driver) return;
  std::string text = *driver;
  if (disable && !Marked(text)) text.insert(text.begin(), kMarker);
  if (!disable && Marked(text)) text.erase(0, 1);
  sys::SetText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, name, text);
}

void MarkFilterInstance(sys::Registry& registry, std::string_view id, bool disable) {
  const std::string key = sys::FilterInstanceKey(id);
  if (!registry.KeyExists(RegRoot::ClassesRoot, key)) return;
  sys::SetText(registry, RegRoot::ClassesRoot, key, "CLSID", (disable ? ":" : "") + std::string(id));
}

// The class key's description. Disabling adds a marker even to one that has it (the description is
// not read back when the inventory is gathered, so nothing checks it); a description that cannot be
// read becomes the marked id.
void MarkClassDescription(sys::Registry& registry, std::string_view id, bool disable) {
  const std::string key = sys::ClassKey(id);
  if (!registry.KeyExists(RegRoot::ClassesRoot, key)) return;
  const auto description = sys::QueryText(registry, RegRoot::ClassesRoot, key, "");
  if (disable) {
    sys::SetText(registry, RegRoot::ClassesRoot, key, "", std::string(1, kMarker) + description.value_or(std::string(id)));
  } else if (description) {
    sys::SetText(registry, RegRoot::ClassesRoot, key, "", Marked(*description) ? description->substr(1) : *description);
  }
}

void Mark(CodecKind kind, std::string_view id, bool disable) {
  sys::Registry& registry = sys::SystemRegistry();
  switch (kind) {
    case CodecKind::Video:
      MarkVideoDriver(registry, id, disable);
      break;
    case CodecKind::Audio:
      return;
    case CodecKind::Filter:
      MarkFilterInstance(registry, id, disable);
      MarkClassDescription(registry, id, disable);
      break;
    case CodecKind::Dmo:
      MarkClassDescription(registry, id, disable);
      break;
  }
  registry.Flush();
}

}  // namespace

void DisableCodecEntry(CodecKind kind, std::string_view id) { Mark(kind, id, true); }

void EnableCodecEntry(CodecKind kind, std::string_view id) { Mark(kind, id, false); }

bool IsVideoCodecDisabled(std::string_view fourCC) {
  const auto driver = sys::QueryText(sys::SystemRegistry(), RegRoot::LocalMachine, sys::kDrivers32Key,
                                     sys::VideoDriverValueName(fourCC));
  return driver && Marked(*driver);
}

std::vector<std::string> DisabledVideoCodecs() {
  const sys::Registry& registry = sys::SystemRegistry();
  const std::string prefix = sys::VideoDriverValueName("");
  std::vector<std::string> fourCCs;
  for (const std::string& name : registry.ValueNames(RegRoot::LocalMachine, sys::kDrivers32Key)) {
    if (!name.starts_with(prefix)) continue;
    const auto driver = sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, name);
    if (driver && Marked(*driver)) fourCCs.push_back(name.substr(prefix.size()));
  }
  return fourCCs;
}

bool IsFilterDisabled(std::string_view id) {
  const auto clsid = sys::QueryText(sys::SystemRegistry(), RegRoot::ClassesRoot, sys::FilterInstanceKey(id), "CLSID");
  return clsid && Marked(*clsid);
}

}  // namespace mv
