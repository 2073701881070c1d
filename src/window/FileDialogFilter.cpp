/*
 * Builds the file dialog's name filter by turning the extension list's ";" separators into blanks
 * and formatting the result into the language text.
 */
#include "window/FileDialogFilter.h"

#include <algorithm>

#include "codecdb/ExtensionList.h"
#include "settings/LangTexts.h"
#include "settings/TextFormat.h"

namespace mv {

std::string FileDialogFilter() {
  std::string patterns = ExtensionList();
  std::replace(patterns.begin(), patterns.end(), ';', ' ');
  return FormatText(LangText(TextId::kFileDialogFilter), {patterns});
}

}  // namespace mv
