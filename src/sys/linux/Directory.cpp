#include "sys/Directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "sys/File.h"

namespace mv::sys {

bool ListDirectory(const WidePath& folder, std::vector<DirEntry>& entries, std::string* reason) {
  entries.clear();
  std::string native = ToNative(folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), &::closedir);
  if (!dir) {
    if (reason) *reason = SystemErrorText(errno);
    return false;
  }
  if (!native.empty() && native.back() != '/') native += '/';
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = FromNative(name);
    entry.hidden = name.front() == '.';
    // Classify by the target, so a link to a file counts as a file and one to a folder as a folder.
    struct stat st {};
    if (::stat((native + std::string(name)).c_str(), &st) == 0) {
      entry.kind = S_ISREG(st.st_mode) ? EntryKind::RegularFile
                   : S_ISDIR(st.st_mode) ? EntryKind::Directory
                                         : EntryKind::Other;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool GetFolderId(const WidePath& folder, FolderId& id) {
  struct stat st {};
  if (::stat(ToNative(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

}  // namespace mv::sys
