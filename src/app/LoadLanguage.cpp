/*
 * Loads the chosen language file into the language texts and the catalogue's column names, then
 * calls the one listener that was set.
 */
#include "app/LoadLanguage.h"

#include "core/DeriveValues.h"
#include "settings/LanguageFile.h"
#include "settings/Settings.h"
#include "list/ColumnCatalogue.h"

namespace mv {
namespace {
static_assert(kColumnNameCount == kColumnTypeCount, "a column name for each column type");
LanguageListener listener = nullptr;
}  // namespace

int LoadLanguage() {
  std::array<std::string, kColumnNameCount> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = ColumnCatalogue()[i].name;
  if (!ReadLanguageFile(AppSettings().programFolder, AppSettings().languageName, {LangTexts(), names})) {
    return -1;
  }
  // The names are written back only after a successful read, so a failed load leaves the catalogue
  // as it was.
  for (size_t i = 0; i < names.size(); ++i) ColumnCatalogue()[i].name = names[i];
  SetWidestAspectLabel(LangText(TextId::kWidestAspectLabel));
  if (listener) listener();
  return 0;
}

// A later call replaces the earlier listener; passing nullptr stops the calls.
void SetLanguageListener(LanguageListener l) { listener = l; }

}  // namespace mv
