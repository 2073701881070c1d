/*
 * Builds a ';'-separated pattern list by appending "*" plus each extension from the table that the
 * listed text lacks as an exact entry, so no pattern appears twice.
 */
#include "core/ExtensionPatterns.h"

namespace mv {
namespace {

bool Lists(std::string_view patterns, std::string_view extension) {
  const std::string pattern = "*" + std::string(extension);
  // start can reach size, so the last entry (or an empty list) is still compared; start = size + 1
  // then ends the loop.
  for (size_t start = 0; start <= patterns.size();) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    if (patterns.substr(start, end - start) == pattern) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string ExtensionPatterns(std::string_view listed, ContainerTable containers) {
  std::string patterns(listed);
  for (const ContainerDescriptor& c : containers) {
    for (std::string_view extension : c.extensions) {
      if (Lists(patterns, extension)) continue;
      if (!patterns.empty()) patterns += ';';
      patterns += "*";
      patterns += extension;
    }
  }
  return patterns;
}

}  // namespace mv
