#pragma once
// The version resource of a Windows executable file (VS_VERSIONINFO): the fixed file information and
// the string tables, decoded to UTF-8.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/WidePath.h"

namespace mv::sys {

struct VersionTranslation {
  uint16_t language = 0;
  uint16_t codePage = 0;
};

struct VersionString {
  std::string name;
  std::string value;
};

struct VersionStringTable {
  std::string key;  // language and code page as eight hexadecimal digits, "040904E4"
  std::vector<VersionString> strings;
};

struct VersionResource {
  // The fixed file information's file version: the most significant word in the high 32 bits.
  std::optional<uint64_t> fileVersion;
  std::vector<VersionTranslation> translations;  // "\VarFileInfo\Translation"
  std::vector<VersionStringTable> stringTables;  // "\StringFileInfo\<key>"

  // The value of "\StringFileInfo\<tableKey>\<name>" (the table key without regard to letter case),
  // or nothing when that table or string is missing.
  std::optional<std::string> QueryString(std::string_view tableKey, std::string_view name) const;
};

// Decodes a VS_VERSIONINFO block. Nothing when it is not one; a block cut short or damaged gives
// what could be read before the damage.
std::optional<VersionResource> ParseVersionInfo(std::span<const uint8_t> data);

// Reads the version resource of a PE file (an .exe, .dll, .ax ...). Nothing when the file cannot be
// read, is not a PE file, or carries no version resource. Every offset and length in the file is
// checked against the file before it is used: hostile files give nothing or part of a resource.
std::optional<VersionResource> ReadFileVersionResource(const WidePath& path);

}  // namespace mv::sys
