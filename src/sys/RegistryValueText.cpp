/*
 * Reads any stored value as text by cutting its raw bytes at the first NUL, e.g. dword bytes 41 00
 * 00 00 give "A"; writes text as a REG_SZ value.
 */
#include "sys/RegistryValueText.h"

namespace mv::sys {

std::optional<std::string> QueryText(const Registry& registry, RegRoot root, std::string_view key,
                                     std::string_view name) {
  const auto value = registry.QueryValue(root, key, name);
  if (!value) return std::nullopt;
  std::string text(value->data.begin(), value->data.end());
  return text.substr(0, text.find('\0'));
}

bool SetText(Registry& registry, RegRoot root, std::string_view key, std::string_view name, std::string_view text) {
  return registry.SetValue(root, key, name, RegValue::String(text));
}

}  // namespace mv::sys
