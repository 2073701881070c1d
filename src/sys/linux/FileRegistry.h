#pragma once
// The settings store kept in a text file of the user's (see RegistryText.h). Read when made; each
// Flush writes a new file beside the old one, syncs it and renames it over the old, so a crash leaves
// either the old or the new contents, never a mix. A file that cannot be parsed is moved aside
// (name.damaged-<UTC time>) with a note on standard error, and the store starts empty.
#include <string>

#include "sys/MemoryRegistry.h"

namespace mv::sys {

class FileRegistry final : public MemoryRegistry {
 public:
  // An empty path keeps the store in memory only (Flush then fails).
  explicit FileRegistry(std::string path);
  ~FileRegistry() override;  // stores what was not flushed yet

  bool Flush() override;
  // Read from the file as it is now.
  std::optional<RegValue> StoredValue(RegRoot root, std::string_view key, std::string_view name) const override;
  const std::string& Path() const { return path_; }

  // Called by Flush once the new file is written and synced, just before it is renamed over the old
  // one: tests end the process there to show what an interrupted save leaves. nullptr: no call.
  static void SetBeforeRenameHook(void (*hook)());

 private:
  void Load();

  std::string path_;
  bool writable_ = true;  // false when an existing file could not be read or moved aside
};

}  // namespace mv::sys
