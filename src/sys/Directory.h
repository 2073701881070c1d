#pragma once
// Directory listing with what a folder scan needs to know about each entry.
#include <cstdint>
#include <string>
#include <vector>

#include "sys/WidePath.h"

namespace mv::sys {

enum class EntryKind { RegularFile, Directory, Other };

struct DirEntry {
  WidePath name;
  EntryKind kind = EntryKind::Other;  // of the target, for a symbolic link
  bool hidden = false;                // the name begins with "."
};

// Identity of a folder on the system, to notice a folder that is reached twice (links, loops).
struct FolderId {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const FolderId&) const = default;
};

// Lists the entries of folder (without "." and ".."), in the order the file system returns them.
// On failure returns false and puts the system's reason in *reason.
bool ListDirectory(const WidePath& folder, std::vector<DirEntry>& entries, std::string* reason);

// What path names (following links), by a path of any length. False, with the system's reason in
// *reason, when it cannot be looked at (it does not exist, a folder on the way cannot be searched).
bool GetEntryKind(const WidePath& path, EntryKind& kind, std::string* reason);

// The identity of a folder (following links); false when it cannot be read.
bool GetFolderId(const WidePath& folder, FolderId& id);

}  // namespace mv::sys
