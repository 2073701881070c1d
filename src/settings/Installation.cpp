/*
 * Keeps a settings key whose default value names an existing folder; otherwise writes
 * programFolder as that value and flushes the store.
 */
#include "settings/Installation.h"

#include <filesystem>

#include "settings/SettingsStore.h"

namespace mv {

bool RegisterInstallation(sys::Registry& registry, const std::string& programFolder) {
  if (registry.KeyExists(kSettingsRoot, kSettingsKey)) {
    const auto folder = registry.QueryValue(kSettingsRoot, kSettingsKey, "");
    if (folder && folder->type == sys::RegType::Sz) {
      std::string text(folder->data.begin(), folder->data.end());
      // A stored string may hold its terminator, so the folder test uses only the text before the
      // first NUL.
      text = text.substr(0, text.find('\0'));
      std::error_code ec;
      if (!text.empty() && std::filesystem::is_directory(text, ec)) return true;
    }
  }
  return registry.CreateKey(kSettingsRoot, kSettingsKey) &&
         registry.SetValue(kSettingsRoot, kSettingsKey, "", sys::RegValue::String(programFolder)) && registry.Flush();
}

}  // namespace mv
