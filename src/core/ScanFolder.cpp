#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "sys/Directory.h"

namespace mv {
namespace {

// The extension (from the last ".", dot included) must have at least 3 characters and, lower-cased,
// occur anywhere in the extension list: "*.mpeg" accepts ".mpe" and ".peg" too.
bool HasListedExtension(const sys::WidePath& name, const std::string& extensionList) {
  const size_t dot = name.find_last_of(u'.');
  if (dot == sys::WidePath::npos || name.size() - dot < 3) return false;
  std::string extension = sys::ToNative(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return extensionList.find(extension) != std::string::npos;
}

struct Scan {
  bool recursive;
  const std::string& extensionList;
  const std::function<bool(const sys::WidePath&)>& visit;
  const UnreadableFolder& unreadable;
  std::set<sys::FolderId> entered;
  bool stopped = false;
};

void ScanOneFolder(sys::WidePath folder, Scan& scan) {
  sys::FolderId id;
  if (sys::GetFolderId(folder, id) && !scan.entered.insert(id).second) return;  // reached before (a link)
  const sys::WidePath named = folder;
  if (folder.empty() || folder.back() != u'/') folder += u'/';

  std::vector<sys::DirEntry> entries;
  std::string reason;
  if (!sys::ListDirectory(folder, entries, &reason)) {
    if (scan.unreadable) scan.unreadable(named, reason);
    return;
  }
  for (const sys::DirEntry& e : entries) {
    if (e.kind == sys::EntryKind::RegularFile && !e.hidden && HasListedExtension(e.name, scan.extensionList) &&
        !scan.visit(folder + e.name)) {
      scan.stopped = true;
      return;
    }
  }
  if (!scan.recursive) return;
  // The second pass lists the folder afresh, as files analysed above may have changed it.
  if (!sys::ListDirectory(folder, entries, nullptr)) return;
  for (const sys::DirEntry& e : entries) {
    if (scan.stopped) return;
    if (e.kind == sys::EntryKind::Directory && e.name.front() != u'.') ScanOneFolder(folder + e.name, scan);
  }
}

}  // namespace

void ScanFolder(const sys::WidePath& folder, bool recursive, const std::string& extensionList,
                const std::function<bool(const sys::WidePath& file)>& visit, const UnreadableFolder& unreadable) {
  Scan scan{recursive, extensionList, visit, unreadable, {}};
  ScanOneFolder(folder, scan);
}

}  // namespace mv
