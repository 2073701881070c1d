/*
 * Collects the extension globs of the shared MIME database's globs2 files and answers which types
 * an extension maps to. Folders are read most important first; a type's __NOGLOBS__ line in one
 * folder keeps out that type's globs from every folder read after it. TypesOfExtension matches
 * each kept glob with fnmatch and keeps the types of the highest weight, then the longest pattern.
 */
#include "sys/linux/MimeGlobs.h"

#include <fnmatch.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace mv::sys {
namespace {

using Glob = MimeGlobs::Glob;

// "weight:type:glob[:flags[:...]]"; false for comments and malformed lines.
bool ParseGlob(const std::string& line, Glob& out) {
  if (line.empty() || line.front() == '#') return false;
  const size_t first = line.find(':');
  if (first == std::string::npos) return false;
  const size_t second = line.find(':', first + 1);
  if (second == std::string::npos) return false;
  const std::string weight = line.substr(0, first);
  // One to three digits, so stoi cannot throw or overflow; weights run 0 to 999.
  if (weight.empty() || weight.size() > 3 || !std::all_of(weight.begin(), weight.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out.weight = std::stoi(weight);
  out.type = line.substr(first + 1, second - first - 1);
  const size_t third = line.find(':', second + 1);
  // The pattern runs to the third colon, or to the end when there are no flags.
  out.pattern = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  out.caseSensitive = false;
  if (third != std::string::npos) {
    const std::string flags = line.substr(third + 1);
    size_t start = 0;
    // The <= visits an empty last item too; "cs" and "x,cs" both set caseSensitive.
    while (start <= flags.size()) {
      const size_t end = std::min(flags.find_first_of(",:", start), flags.size());
      if (flags.compare(start, end - start, "cs") == 0) out.caseSensitive = true;
      start = end + 1;
    }
  }
  // On false, out may be partly written; ReadGlobs only keeps it on true.
  return !out.type.empty() && !out.pattern.empty();
}

std::vector<Glob> ReadGlobs(const std::string& mimeDir) {
  std::vector<Glob> globs;
  // A missing file fails the first getline and gives no globs.
  std::ifstream in(mimeDir + "/globs2");
  std::string line;
  Glob glob;
  while (std::getline(in, line))
    if (ParseGlob(line, glob)) globs.push_back(glob);
  return globs;
}

// Only the globs that name an extension count: the question is about the extension, not a file name.
bool IsExtensionGlob(const Glob& glob) { return glob.pattern.size() >= 3 && glob.pattern.compare(0, 2, "*.") == 0; }

bool Matches(const Glob& glob, const std::string& extension) {
  // Without "cs", FNM_CASEFOLD lets "*.avi" match ".AVI"; the '*' matches the empty text before
  // the dot.
  return ::fnmatch(glob.pattern.c_str(), extension.c_str(), glob.caseSensitive ? 0 : FNM_CASEFOLD) == 0;
}

}  // namespace

MimeGlobs::MimeGlobs(const std::vector<std::string>& mimeDirs) {
  std::set<std::string> silenced;  // types whose globs a more important folder replaced
  for (const std::string& dir : mimeDirs) {
    const std::vector<Glob> globs = ReadGlobs(dir);
    // A folder's own globs are taken before its __NOGLOBS__ lines are read, so only less important
    // folders are silenced.
    for (const Glob& glob : globs)
      if (IsExtensionGlob(glob) && !silenced.count(glob.type)) globs_.push_back(glob);
    for (const Glob& glob : globs)
      if (glob.pattern == "__NOGLOBS__") silenced.insert(glob.type);
  }
}

std::vector<std::string> MimeGlobs::TypesOfExtension(std::string_view extension) const {
  std::vector<std::string> types;
  // Needs a dot and at least one character after it.
  if (extension.size() < 2 || extension.front() != '.') return types;
  const std::string name(extension);
  int bestWeight = -1;
  size_t bestLength = 0;
  for (const Glob& glob : globs_) {
    if (!Matches(glob, name)) continue;
    const size_t length = glob.pattern.size();
    // A stronger match clears the list: weights 50 and 60 for ".mp4" keep only the 60's type; at
    // equal weight, "*.tar.gz" beats "*.gz".
    if (glob.weight > bestWeight || (glob.weight == bestWeight && length > bestLength)) {
      bestWeight = glob.weight;
      bestLength = length;
      types.clear();
    }
    // Weaker globs fail this test and add nothing; equal ones add their type once.
    if (glob.weight == bestWeight && length == bestLength && std::find(types.begin(), types.end(), glob.type) == types.end())
      types.push_back(glob.type);
  }
  return types;
}

}  // namespace mv::sys
