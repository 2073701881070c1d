/*
 * Adds and withdraws desktop entries that offer the program for file types, while keeping the
 * defaults the user already has. AddVerb checks the types, and KeepDefaults writes the current
 * default of each newly added type into mimeapps.list and notes those lines in the entry. AddVerb
 * then writes the entry through a temporary file and refreshes the MIME cache. RemoveVerb deletes
 * the entry first; only then does ReleaseDefaults take back the noted lines. Folders come from the
 * XDG environment on each call unless the four-argument constructor fixed them.
 */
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
#include "sys/linux/GioDefaultApplications.h"
#include "sys/linux/MimeAppsList.h"
#include "sys/linux/MimeGlobs.h"

namespace mv::sys {
namespace {

// The default instance; SetAssociations(nullptr) makes it current again.
DesktopAssociations desktop;
ShellAssociations* current = &desktop;

constexpr const char* kIcon = "morvelin";
constexpr std::string_view kOwnEntryPrefix = "morvelin-analyse-";

// nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<DesktopEntry> ReadEntry(const std::string& path) {
  const std::optional<std::string> text = ReadText(path);
  return text ? ParseDesktopEntry(*text) : std::nullopt;
}

// Continues after short writes and retries after EINTR; a write of zero bytes counts as failure,
// so the loop cannot spin forever.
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

// Through a temporary file and a rename, so a desktop that reads the file meanwhile sees either the
// old text or the new one, never a part.
bool WriteText(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) return false;
  // The process id in the temporary name keeps two processes that write the same file from sharing
  // one temporary.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data is flushed with fsync before the rename, so the renamed file holds the whole text.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // On any failure the temporary is removed and the target file stays as it was.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

ShellAssociations& Associations() { return *current; }

void SetAssociations(ShellAssociations* associations) { current = associations ? associations : &desktop; }

DesktopAssociations::DesktopAssociations(std::string dataHome, std::vector<std::string> mimeDirs,
                                         std::string configHome, DefaultLookup lookup)
    : fixed_(true),
      dataHome_(std::move(dataHome)),
      mimeDirs_(std::move(mimeDirs)),
      configHome_(std::move(configHome)),
      lookup_(std::move(lookup)) {}

// fixed_ is set only by the four-argument constructor; otherwise the environment is read on each
// call.
std::string DesktopAssociations::DataHome() const { return fixed_ ? dataHome_ : sys::DataHome(); }

std::string DesktopAssociations::MimeAppsListPath() const {
  const std::string home = fixed_ ? configHome_ : sys::ConfigHome();
  // Empty when there is no configuration home; KeepDefaults and ReleaseDefaults then treat the
  // list as unavailable.
  return home.empty() ? std::string() : home + "/mimeapps.list";
}

std::vector<std::string> DesktopAssociations::MimeDirs() const {
  if (fixed_) return mimeDirs_;
  std::vector<std::string> dirs;
  // The data home comes first, then each system data folder in order of importance.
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

bool DesktopAssociations::KeepDefaults(const std::vector<std::string>& types, std::vector<std::string>* kept) {
  // Nothing to keep counts as success.
  if (types.empty()) return true;
  const std::string listPath = MimeAppsListPath();
  if (listPath.empty()) return false;  // no place for the user's defaults: the entry could take over
  const std::string text = ReadText(listPath).value_or(std::string());
  // The user's own line for a type decides before any entry; the other types are asked about.
  std::vector<std::string> asked;
  // A type that already has a line in the user's list is decided by that line, not by any entry,
  // so it is neither asked about nor written.
  for (const std::string& type : types)
    if (!DefaultApplicationLine(text, type)) asked.push_back(type);
  // Answers match the asked types by index; when the list of answers is shorter, the types without
  // an answer count as unknown.
  const std::vector<std::optional<std::string>> answers = lookup_ ? lookup_(asked) : GioDefaultApplications(asked);
  std::string changed = text;
  for (size_t i = 0; i < asked.size(); ++i) {
    const std::optional<std::string>& application = i < answers.size() ? answers[i] : std::nullopt;
    if (!application) return false;  // not known: better no offer than one that takes over
    // No application opens the type yet, or one of this program's entries already does.
    if (application->empty() || application->starts_with(kOwnEntryPrefix) || !IsWritableValue(*application) ||
        application->find_first_of(";\n") != std::string::npos)
      continue;
    // Changes pile up in memory and are written once at the end.
    changed = WithDefaultApplication(changed, asked[i], *application);
    // Noted as type=application so that ReleaseDefaults can later take back this exact line.
    kept->push_back(asked[i] + "=" + *application);
  }
  // The list is written only when something changed; an unchanged list is success without touching
  // the file.
  return changed == text || WriteText(listPath, changed);
}

void DesktopAssociations::ReleaseDefaults(const std::vector<std::string>& kept) {
  const std::string listPath = MimeAppsListPath();
  // With no configuration home or no readable list, there is nothing to release.
  const std::optional<std::string> text = listPath.empty() ? std::nullopt : ReadText(listPath);
  if (!text) return;
  std::string changed = *text;
  for (const std::string& pair : kept) {
    const size_t equals = pair.find('=');
    // The note is split at its first '='; AddVerb refuses types that contain '=', so that
    // character is always the separator.
    if (equals != std::string::npos) changed = WithoutDefaultApplication(changed, pair.substr(0, equals), pair.substr(equals + 1));
  }
  if (changed != *text) WriteText(listPath, changed);
}

bool DesktopAssociations::AddVerb(ShellVerbKind kind, const std::vector<std::string>& fileTypes,
                                  const std::string& verbText, const std::string& programPath) {
  const std::string path = EntryPath(kind);
  const std::string exec = ExecLine(programPath);
  // No data home, an empty Exec line or a verb text that cannot be written rejects the offer
  // before anything changes.
  if (path.empty() || exec.empty() || !IsWritableValue(verbText)) return false;
  // An existing entry is extended: its types and kept defaults stay, while its name, Exec line and
  // icon are replaced.
  DesktopEntry entry = ReadEntry(path).value_or(DesktopEntry{});
  entry.name = verbText;
  entry.exec = exec;
  entry.icon = kIcon;
  std::vector<std::string> added;
  for (const std::string& type : fileTypes) {
    // One bad type rejects the whole call before any file changes; '=' is refused so it cannot be
    // confused with the separator of a type=application note.
    if (type.empty() || !IsWritableValue(type) || type.find_first_of("=;") != std::string::npos) return false;
    if (std::find(entry.mimeTypes.begin(), entry.mimeTypes.end(), type) == entry.mimeTypes.end() &&
        std::find(added.begin(), added.end(), type) == added.end())
      added.push_back(type);
  }
  // An entry for no type would be offered for nothing.
  if (entry.mimeTypes.empty() && added.empty()) return false;
  // The defaults are kept before the entry names the new types, so no lookup ever sees this program
  // as the default it did not have.
  std::vector<std::string> kept;
  // Only types the entry does not list yet are passed, so defaults kept by an earlier call are not
  // written again.
  if (!KeepDefaults(added, &kept)) return false;
  entry.mimeTypes.insert(entry.mimeTypes.end(), added.begin(), added.end());
  entry.keptDefaults.insert(entry.keptDefaults.end(), kept.begin(), kept.end());
  // If the entry cannot be written, the defaults just kept are taken back, so the list holds no
  // lines that no entry notes.
  if (!WriteText(path, FormatDesktopEntry(entry))) {
    ReleaseDefaults(kept);
    return false;
  }
  // The MIME cache of the applications folder is refreshed so file managers see the changed entry.
  RefreshDesktopMimeCache(std::filesystem::path(path).parent_path().string());
  return true;
}

bool DesktopAssociations::RemoveVerb(ShellVerbKind kind) {
  const std::string path = EntryPath(kind);
  if (path.empty()) return true;  // no folder for entries: nothing can be offered
  // The entry is read before it is unlinked, because the kept defaults are noted inside it.
  const std::optional<DesktopEntry> entry = ReadEntry(path);
  // An entry that is already gone counts as removed; any other unlink failure leaves both the
  // entry and its defaults in place.
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  RefreshDesktopMimeCache(std::filesystem::path(path).parent_path().string());
  // Only once the entry is gone: the defaults kept for its types are no longer needed.
  if (entry) ReleaseDefaults(entry->keptDefaults);
  return true;
}

}  // namespace mv::sys
