/*
 * Backs a MemoryRegistry with a file. The constructor loads and parses the file once. Flush writes
 * the whole store to a temporary file, syncs it, renames it over the original and syncs the
 * folder, and the destructor flushes whatever is still changed. writable_ turns false whenever an
 * existing file could not be read or moved aside, so the store never overwrites contents it failed
 * to load.
 */
#include "sys/linux/FileRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "sys/File.h"
#include "sys/RegistryText.h"

namespace mv::sys {
namespace {

// Far more than any settings file holds; a larger file is not this program's.
constexpr uint64_t kMaxFileSize = 16u << 20;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  // Year, month, day, then hour, minute and second in UTC: 15 characters, well inside the buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  return stamp;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes would loop forever, so it counts as a failure, like an error.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void (*beforeRename)() = nullptr;

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileRegistry::FileRegistry(std::string path) : path_(std::move(path)) {
  if (path_.empty())
    writable_ = false;
  else
    Load();
}

FileRegistry::~FileRegistry() {
  if (Changed()) Flush();
}

void FileRegistry::Load() {
  File file;
  std::string reason;
  struct stat st {};
  // A missing file leaves the store empty and writable; any other stat failure is left for Open to
  // report.
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return;  // the first start of this user
  if (!file.Open(FromNative(path_), &reason)) {
    std::fprintf(stderr, "morvelin: cannot read the settings file %s (%s); running on defaults, and the file is left alone.\n",
                 path_.c_str(), reason.c_str());
    writable_ = false;
    return;
  }
  std::string text;
  std::string problem;
  if (file.Size() > kMaxFileSize) {
    problem = "it is larger than a settings file can be";
  } else {
    text.resize(static_cast<size_t>(file.Size()));
    if (file.Read(text.data(), text.size()) != text.size()) {
      std::fprintf(stderr, "morvelin: cannot read the settings file %s to its end; running on defaults, and the file is left alone.\n",
                   path_.c_str());
      // A short read is not treated as damage: the file stays where it is and is never
      // overwritten.
      writable_ = false;
      return;
    }
    if (ReadRegistryText(text, *this, &problem)) {
      MarkStored();  // what was read is what the file holds
      return;
    }
  }
  file.Close();

  const std::string aside = path_ + ".damaged-" + UtcStamp();
  // Once the damaged file is out of the way the store stays writable, so the next Flush writes a
  // fresh file at the original path.
  if (std::rename(path_.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "morvelin: the settings file %s is damaged (%s); it was kept as %s and the program starts on defaults.\n",
                 path_.c_str(), problem.c_str(), aside.c_str());
  } else {
    std::fprintf(stderr, "morvelin: the settings file %s is damaged (%s) and cannot be moved aside (%s); running on defaults, and the file is left alone.\n",
                 path_.c_str(), problem.c_str(), SystemErrorText(errno).c_str());
    writable_ = false;
  }
}

std::optional<RegValue> FileRegistry::StoredValue(RegRoot root, std::string_view key, std::string_view name) const {
  File file;
  std::string reason;
  // A fresh copy is read into a separate MemoryRegistry, leaving the in-memory store untouched;
  // any failure to open, read or parse falls back to the in-memory value.
  if (path_.empty() || !file.Open(FromNative(path_), &reason) || file.Size() > kMaxFileSize)
    return QueryValue(root, key, name);
  std::string text(static_cast<size_t>(file.Size()), '\0');
  MemoryRegistry stored;
  std::string problem;
  if (file.Read(text.data(), text.size()) != text.size() || !ReadRegistryText(text, stored, &problem))
    return QueryValue(root, key, name);
  return stored.QueryValue(root, key, name);
}

void FileRegistry::SetBeforeRenameHook(void (*hook)()) { beforeRename = hook; }

bool FileRegistry::Flush() {
  if (!Changed()) return true;
  if (!writable_) return false;
  const std::filesystem::path target(path_);
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  // The process id in the name keeps two processes that flush the same path from sharing one
  // temporary file.
  const std::string temporary = path_ + ".new-" + std::to_string(::getpid());
  // O_NOFOLLOW refuses a symbolic link at the temporary name, and mode 0600 keeps the file to its
  // owner.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The fsync puts the data on disk before the rename makes the name point at them.
  const bool written = WriteAll(fd, WriteRegistryText(*this)) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && beforeRename) beforeRename();
  if (!written || !closed || std::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable.
  SyncFolder(target.has_parent_path() ? target.parent_path().string() : ".");
  MarkStored();
  return true;
}

}  // namespace mv::sys
