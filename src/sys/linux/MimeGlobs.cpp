#include "sys/linux/MimeGlobs.h"

#include <fnmatch.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace mv::sys {
namespace {

struct GlobLine {
  int weight = 0;
  std::string type;
  std::string glob;
  bool caseSensitive = false;
};

// "weight:type:glob[:flags[:...]]"; false for comments and malformed lines.
bool ParseGlobLine(const std::string& line, GlobLine& out) {
  if (line.empty() || line.front() == '#') return false;
  const size_t first = line.find(':');
  if (first == std::string::npos) return false;
  const size_t second = line.find(':', first + 1);
  if (second == std::string::npos) return false;
  const std::string weight = line.substr(0, first);
  if (weight.empty() || weight.size() > 3 || !std::all_of(weight.begin(), weight.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out.weight = std::stoi(weight);
  out.type = line.substr(first + 1, second - first - 1);
  const size_t third = line.find(':', second + 1);
  out.glob = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
  out.caseSensitive = false;
  if (third != std::string::npos) {
    const std::string flags = line.substr(third + 1);
    size_t start = 0;
    while (start <= flags.size()) {
      const size_t end = std::min(flags.find_first_of(",:", start), flags.size());
      if (flags.compare(start, end - start, "cs") == 0) out.caseSensitive = true;
      start = end + 1;
    }
  }
  return !out.type.empty() && !out.glob.empty();
}

std::vector<GlobLine> ReadGlobs(const std::string& mimeDir) {
  std::vector<GlobLine> globs;
  std::ifstream in(mimeDir + "/globs2");
  std::string line;
  GlobLine glob;
  while (std::getline(in, line))
    if (ParseGlobLine(line, glob)) globs.push_back(glob);
  return globs;
}

// Only the globs that name an extension count: the question is about the extension, not a file name.
bool MatchesExtension(const GlobLine& glob, std::string_view extension) {
  if (glob.glob.size() < 3 || glob.glob.compare(0, 2, "*.") != 0) return false;
  const std::string name(extension);
  return ::fnmatch(glob.glob.c_str(), name.c_str(), glob.caseSensitive ? 0 : FNM_CASEFOLD) == 0;
}

}  // namespace

std::vector<std::string> MimeTypesOfExtension(std::string_view extension, const std::vector<std::string>& mimeDirs) {
  std::vector<std::string> types;
  if (extension.size() < 2 || extension.front() != '.') return types;
  int bestWeight = -1;
  size_t bestLength = 0;
  std::set<std::string> silenced;  // types whose globs a more important folder replaced
  for (const std::string& dir : mimeDirs) {
    const std::vector<GlobLine> globs = ReadGlobs(dir);
    for (const GlobLine& glob : globs) {
      if (silenced.count(glob.type) || !MatchesExtension(glob, extension)) continue;
      const size_t length = glob.glob.size();
      if (glob.weight > bestWeight || (glob.weight == bestWeight && length > bestLength)) {
        bestWeight = glob.weight;
        bestLength = length;
        types.clear();
      }
      if (glob.weight == bestWeight && length == bestLength &&
          std::find(types.begin(), types.end(), glob.type) == types.end())
        types.push_back(glob.type);
    }
    for (const GlobLine& glob : globs)
      if (glob.glob == "__NOGLOBS__") silenced.insert(glob.type);
  }
  return types;
}

}  // namespace mv::sys
