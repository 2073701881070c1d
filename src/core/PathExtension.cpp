/*
 * Turns a path's last component into its extension, lower-cased.
 */
#include "core/PathExtension.h"

namespace mv {

std::string LowerCaseExtension(std::string_view path8) {
  const size_t slash = path8.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path8 : path8.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot));
  // Only A to Z are lowered; other bytes, UTF-8 included, stay as they are.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

}  // namespace mv
