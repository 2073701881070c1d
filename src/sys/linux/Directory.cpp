#include "sys/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "sys/File.h"
#include "sys/linux/DeepPath.h"

namespace mv::sys {

namespace {

// The folder opened for listing, by a path of any length.
std::unique_ptr<DIR, int (*)(DIR*)> OpenFolder(const std::string& native) {
  const int fd = OpenDeep(native, O_RDONLY | O_DIRECTORY);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (fd >= 0 && !dir) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return {dir, &::closedir};
}

}  // namespace

bool ListDirectory(const WidePath& folder, std::vector<DirEntry>& entries, std::string* reason) {
  entries.clear();
  const auto dir = OpenFolder(ToNative(folder));
  if (!dir) {
    if (reason) *reason = SystemErrorText(errno);
    return false;
  }
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = FromNative(name);
    entry.hidden = name.front() == '.';
    // The listing names the kind on most file systems, which spares a look per entry (on a share,
    // a round trip each). A link is classified by its target, so that a link to a file counts as a
    // file and one to a folder as a folder: looked at relative to the folder, which works whatever
    // the length of its path, as is an entry whose kind the file system does not give.
    struct stat st {};
    if (e->d_type == DT_REG) {
      entry.kind = EntryKind::RegularFile;
    } else if (e->d_type == DT_DIR) {
      entry.kind = EntryKind::Directory;
    } else if ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && ::fstatat(::dirfd(dir.get()), e->d_name, &st, 0) == 0) {
      entry.kind = S_ISREG(st.st_mode) ? EntryKind::RegularFile
                   : S_ISDIR(st.st_mode) ? EntryKind::Directory
                                         : EntryKind::Other;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool GetEntryKind(const WidePath& path, EntryKind& kind, std::string* reason) {
  const std::string native = ToNative(path);
  const int fd = native.empty() ? (errno = ENOENT, -1) : OpenDeep(native, O_PATH);
  struct stat st {};
  const bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    if (reason) *reason = SystemErrorText(error);
    return false;
  }
  kind = S_ISREG(st.st_mode) ? EntryKind::RegularFile : S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::Other;
  return true;
}

bool GetFolderId(const WidePath& folder, FolderId& id) {
  const int fd = OpenDeep(ToNative(folder), O_PATH | O_DIRECTORY);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  if (!ok) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

}  // namespace mv::sys
