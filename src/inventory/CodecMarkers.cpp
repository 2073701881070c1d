/*
 * Disabling or enabling an entry works on two stores. In the registrations store it puts or
 * removes a ':' in front of the data the entry is registered by. In the settings store it records
 * or forgets one value per disabled entry, under a key for its kind. Mark drives both stores,
 * while the queries read only the settings. MoveRegistrationsOutOfSettings turns markers found in
 * old settings into choices, and runs only when the two stores differ.
 */
#include "inventory/CodecMarkers.h"

#include <string>

#include "settings/SettingsStore.h"
#include "sys/CodecRegistryKeys.h"
#include "sys/RegistryValueText.h"

namespace mv {
namespace {

using sys::RegRoot;

// This must stay equal to kDisabledMarker in GatherCodecsAndFilters.cpp, because that is how the
// inventory reports an entry as disabled.
constexpr char kMarker = ':';

// The settings keys that list the disabled entries of a kind, one value (1) per entry.
const std::string& ChoiceKey(CodecKind kind) {
  static const std::string video = std::string(kSettingsKey) + "\\DisabledVideoCodecs";
  static const std::string elements = std::string(kSettingsKey) + "\\DisabledElements";
  // Every kind other than Video shares the elements key.
  return kind == CodecKind::Video ? video : elements;
}

// An empty text is never marked.
bool Marked(std::string_view text) { return !text.empty() && text.front() == kMarker; }

// Without the settings key the program keeps no settings, and so no choice either.
void KeepChoice(CodecKind kind, std::string_view id, bool disabled) {
  sys::Registry& settings = sys::SystemRegistry();
  if (!settings.KeyExists(kSettingsRoot, kSettingsKey)) return;
  const std::string& key = ChoiceKey(kind);
  if (disabled) {
    // The kind's key is created on demand, so it exists only while at least one entry of that kind
    // is disabled.
    settings.CreateKey(kSettingsRoot, key);
    settings.SetValue(kSettingsRoot, key, id, sys::RegValue::Dword(1));
  } else if (settings.DeleteValue(kSettingsRoot, key, id) && settings.ValueNames(kSettingsRoot, key).empty()) {
    settings.DeleteKey(kSettingsRoot, key);
  }
  settings.Flush();
}

bool Chosen(CodecKind kind, std::string_view id) {
  return sys::SystemRegistry().QueryValue(kSettingsRoot, ChoiceKey(kind), id).has_value();
}

// False when the FourCC has no driver registered.
bool MarkVideoDriver(sys::Registry& registry, std::string_view fourCC, bool disable) {
  const std::string name = sys::VideoDriverValueName(fourCC);
  const auto driver = sys::QueryText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, name);
  if (!driver) return false;
  std::string text = *driver;
  // Disabling a marked text or enabling an unmarked one leaves the text unchanged, but it is still
  // written back below.
  if (disable && !Marked(text)) text.insert(text.begin(), kMarker);
  if (!disable && Marked(text)) text.erase(0, 1);
  sys::SetText(registry, RegRoot::LocalMachine, sys::kDrivers32Key, name, text);
  return true;
}

// False when the element has no instance in the filter category.
bool MarkFilterInstance(sys::Registry& registry, std::string_view id, bool disable) {
  const std::string key = sys::FilterInstanceKey(id);
  if (!registry.KeyExists(RegRoot::ClassesRoot, key)) return false;
  // The CLSID value is rebuilt from the id rather than from what it held, so repeated disabling
  // still leaves exactly one ':'.
  sys::SetText(registry, RegRoot::ClassesRoot, key, "CLSID", (disable ? ":" : "") + std::string(id));
  return true;
}

// The class key's description. Disabling adds a marker even to one that has it (the description is
// not read back when the inventory is gathered, so nothing checks it); a description that cannot be
// read becomes the marked id.
void MarkClassDescription(sys::Registry& registry, std::string_view id, bool disable) {
  const std::string key = sys::ClassKey(id);
  if (!registry.KeyExists(RegRoot::ClassesRoot, key)) return;
  // The value named "" is the class key's default value, which holds the description.
  const auto description = sys::QueryText(registry, RegRoot::ClassesRoot, key, "");
  if (disable) {
    sys::SetText(registry, RegRoot::ClassesRoot, key, "", std::string(1, kMarker) + description.value_or(std::string(id)));
  } else if (description) {
    sys::SetText(registry, RegRoot::ClassesRoot, key, "", Marked(*description) ? description->substr(1) : *description);
  }
}

void Mark(CodecKind kind, std::string_view id, bool disable) {
  // Other kinds touch neither store.
  if (!CanBeDisabled(kind)) return;
  sys::Registry& registrations = sys::CodecRegistrations();
  bool registered = false;
  if (kind == CodecKind::Video) {
    registered = MarkVideoDriver(registrations, id, disable);
  } else {
    registered = MarkFilterInstance(registrations, id, disable);
    // The description is marked whether or not the filter instance existed, but only the instance
    // decides registered.
    MarkClassDescription(registrations, id, disable);
  }
  registrations.Flush();
  // A choice is recorded only when disabling marked a registration. Enabling always forgets it, so
  // a choice can still be cleared for an entry that is no longer registered.
  if (registered || !disable) KeepChoice(kind, id, disable);
}

}  // namespace

bool CanBeDisabled(CodecKind kind) { return kind == CodecKind::Video || kind == CodecKind::Filter; }

void DisableCodecEntry(CodecKind kind, std::string_view id) { Mark(kind, id, true); }

void EnableCodecEntry(CodecKind kind, std::string_view id) { Mark(kind, id, false); }

bool IsVideoCodecDisabled(std::string_view fourCC) { return Chosen(CodecKind::Video, fourCC); }

std::vector<std::string> DisabledVideoCodecs() {
  return sys::SystemRegistry().ValueNames(kSettingsRoot, ChoiceKey(CodecKind::Video));
}

bool IsFilterDisabled(std::string_view id) { return Chosen(CodecKind::Filter, id); }

void MoveRegistrationsOutOfSettings() {
  sys::Registry& settings = sys::SystemRegistry();
  // When one store holds both, the registrations there are the real ones and must not be deleted.
  if (&settings == &sys::CodecRegistrations()) return;
  const bool machine = settings.KeyExists(RegRoot::LocalMachine, sys::kMachineRegistrationsKey);
  const bool classes = settings.KeyExists(RegRoot::ClassesRoot, sys::kClassRegistrationsKey);
  if (!machine && !classes) return;

  // The value name for an empty FourCC is the common start of driver value names, and whatever
  // follows it in a name is kept as the FourCC.
  const std::string prefix = sys::VideoDriverValueName("");
  for (const std::string& name : settings.ValueNames(RegRoot::LocalMachine, sys::kDrivers32Key)) {
    const auto driver = sys::QueryText(settings, RegRoot::LocalMachine, sys::kDrivers32Key, name);
    // KeepChoice writes nothing when the settings key is missing.
    if (name.starts_with(prefix) && driver && Marked(*driver)) KeepChoice(CodecKind::Video, name.substr(prefix.size()), true);
  }
  for (const std::string& element : settings.SubKeyNames(RegRoot::ClassesRoot, sys::kLegacyFilterInstanceKey)) {
    const auto clsid = sys::QueryText(settings, RegRoot::ClassesRoot, sys::FilterInstanceKey(element), "CLSID");
    if (clsid && Marked(*clsid)) KeepChoice(CodecKind::Filter, element, true);
  }
  // The registrations are deleted only after all their markers were read, and deleting them is
  // what stops this from running again.
  settings.DeleteKey(RegRoot::LocalMachine, sys::kMachineRegistrationsKey);
  settings.DeleteKey(RegRoot::ClassesRoot, sys::kClassRegistrationsKey);
  settings.Flush();
}

}  // namespace mv
