#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "codecdb/ExtensionList.h"
#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "sys/Directory.h"

namespace mv {
namespace {

bool Cancelled() { return Services().scanCancelled && Services().scanCancelled(); }

// The extension (from the last ".", dot included) must have at least 3 characters and, lower-cased,
// occur anywhere in the extension list: "*.mpeg" accepts ".mpe" and ".peg" too.
bool HasListedExtension(const sys::WidePath& name) {
  const size_t dot = name.find_last_of(u'.');
  if (dot == sys::WidePath::npos || name.size() - dot < 3) return false;
  std::string extension = sys::ToNative(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
  return ExtensionList().find(extension) != std::string::npos;
}

void ScanOneFolder(sys::WidePath folder, bool recursive, bool saveHeader, std::set<sys::FolderId>& entered) {
  sys::FolderId id;
  if (sys::GetFolderId(folder, id) && !entered.insert(id).second) return;  // reached before (a link)
  if (folder.empty() || folder.back() != u'/') folder += u'/';

  std::vector<sys::DirEntry> entries;
  if (!sys::ListDirectory(folder, entries, nullptr)) return;
  for (const sys::DirEntry& e : entries) {
    if (Cancelled()) return;
    if (e.kind == sys::EntryKind::RegularFile && !e.hidden && HasListedExtension(e.name))
      AnalyseFile(folder + e.name, saveHeader);
  }
  if (!recursive) return;
  // The second pass lists the folder afresh, as files analysed above may have changed it.
  if (!sys::ListDirectory(folder, entries, nullptr)) return;
  for (const sys::DirEntry& e : entries) {
    if (Cancelled()) return;
    if (e.kind == sys::EntryKind::Directory && e.name.front() != u'.')
      ScanOneFolder(folder + e.name + u'/', recursive, saveHeader, entered);
  }
}

}  // namespace

void ScanFolder(const sys::WidePath& folder, bool recursive, bool saveHeader) {
  std::set<sys::FolderId> entered;
  ScanOneFolder(folder, recursive, saveHeader, entered);
}

}  // namespace mv
