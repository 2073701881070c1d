#pragma once
// Reading and writing text values of the settings store.
#include <optional>
#include <string>
#include <string_view>

#include "sys/Registry.h"

namespace mv::sys {

// A value's data up to its first NUL, whatever its stored type; nothing when the value is missing.
std::optional<std::string> QueryText(const Registry& registry, RegRoot root, std::string_view key,
                                     std::string_view name);

// Sets a text value (REG_SZ) of an existing key; false when the key does not exist.
bool SetText(Registry& registry, RegRoot root, std::string_view key, std::string_view name, std::string_view text);

}  // namespace mv::sys
