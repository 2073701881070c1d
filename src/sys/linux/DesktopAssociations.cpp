#include "sys/linux/DesktopAssociations.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sys/XdgDirs.h"
#include "sys/linux/DesktopEntry.h"
#include "sys/linux/DesktopMimeCache.h"
#include "sys/linux/MimeGlobs.h"

namespace mv::sys {
namespace {

DesktopAssociations desktop;
ShellAssociations* current = &desktop;

std::optional<DesktopEntry> ReadEntry(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDesktopEntry(text.str());
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Through a temporary file and a rename, so a desktop that reads the folder meanwhile sees either
// the old entry or the new one, never a part.
bool WriteEntry(const std::string& path, const DesktopEntry& entry) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) return false;
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, FormatDesktopEntry(entry)) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

ShellAssociations& Associations() { return *current; }

void SetAssociations(ShellAssociations* associations) { current = associations ? associations : &desktop; }

DesktopAssociations::DesktopAssociations(std::string dataHome, std::vector<std::string> mimeDirs)
    : fixed_(true), dataHome_(std::move(dataHome)), mimeDirs_(std::move(mimeDirs)) {}

std::string DesktopAssociations::DataHome() const { return fixed_ ? dataHome_ : sys::DataHome(); }

std::vector<std::string> DesktopAssociations::MimeDirs() const {
  if (fixed_) return mimeDirs_;
  std::vector<std::string> dirs;
  if (const std::string home = sys::DataHome(); !home.empty()) dirs.push_back(home + "/mime");
  for (const std::string& dir : DataDirs()) dirs.push_back(dir + "/mime");
  return dirs;
}

std::string DesktopAssociations::EntryPath(ShellVerbKind kind) const {
  const std::string home = DataHome();
  if (home.empty()) return {};
  return home + (kind == ShellVerbKind::Files ? "/applications/morvelin-analyse-files.desktop"
                                              : "/applications/morvelin-analyse-folder.desktop");
}

std::vector<std::string> DesktopAssociations::FileTypesOfExtensions(const std::vector<std::string>& extensions) {
  const MimeGlobs globs(MimeDirs());
  std::vector<std::string> types;
  for (const std::string& extension : extensions)
    for (std::string& type : globs.TypesOfExtension(extension))
      if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(std::move(type));
  return types;
}

bool DesktopAssociations::AddVerb(ShellVerbKind kind, const std::vector<std::string>& fileTypes,
                                  const std::string& verbText, const std::string& programPath) {
  const std::string path = EntryPath(kind);
  const std::string exec = ExecLine(programPath);
  if (path.empty() || exec.empty() || !IsWritableValue(verbText)) return false;
  DesktopEntry entry = ReadEntry(path).value_or(DesktopEntry{});
  entry.name = verbText;
  entry.exec = exec;
  for (const std::string& type : fileTypes) {
    if (type.empty() || !IsWritableValue(type)) return false;
    if (std::find(entry.mimeTypes.begin(), entry.mimeTypes.end(), type) == entry.mimeTypes.end())
      entry.mimeTypes.push_back(type);
  }
  // An entry for no type would be offered for nothing.
  if (entry.mimeTypes.empty() || !WriteEntry(path, entry)) return false;
  RefreshDesktopMimeCache(std::filesystem::path(path).parent_path().string());
  return true;
}

bool DesktopAssociations::RemoveVerb(ShellVerbKind kind) {
  const std::string path = EntryPath(kind);
  if (path.empty()) return true;  // no folder for entries: nothing can be offered
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  RefreshDesktopMimeCache(std::filesystem::path(path).parent_path().string());
  return true;
}

}  // namespace mv::sys
