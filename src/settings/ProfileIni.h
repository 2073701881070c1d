#pragma once
// Reading integer values from one section of an ini file, the way the platform's profile reader
// does: section and key names without regard to case, the first of two equal keys wins, and a
// missing file, section or key gives the caller's default.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

class IniSection {
 public:
  // The keys of every "[section]" of the file at path; none when the file cannot be read.
  static IniSection Read(const std::string& path, std::string_view section);

  // The key's value as an integer: an optional sign, then decimal digits up to the first other
  // character, kept to 32 bits. The default when the key is missing or its value starts with no digit.
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // key, value; in file order
};

}  // namespace mv
