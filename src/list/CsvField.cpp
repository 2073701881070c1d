/*
 * Builds one semicolon-separated field, quoting the text only when asked or when it must.
 */
#include "list/CsvField.h"

namespace mv {

std::string CsvField(std::string_view text, bool quoted) {
  if (!quoted && text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    // Doubling: a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

}  // namespace mv
