// A language file of arbitrary text, read through the file path the program uses.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "settings/LangTexts.h"
#include "settings/LanguageFile.h"

// Reads each input as the language "Fuzzed" from lang/Fuzzed.txt in the work folder, whose lang
// folder is made on first use. The static text arrays are emptied first so no earlier input's
// texts remain, and ReadLanguageFile must accept every input: false aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<std::string, mv::kLangTextCount> texts;
  static std::array<std::string, mv::kColumnNameCount> columnNames;
  static const bool folderMade = std::filesystem::create_directories(mv::fuzz::WorkFolder() + "/lang");
  if (!folderMade) std::abort();
  for (auto& t : texts) t.clear();
  for (auto& c : columnNames) c.clear();
  mv::fuzz::WriteInput(data, size, "lang/Fuzzed.txt");
  if (!mv::ReadLanguageFile(mv::fuzz::WorkFolder(), "Fuzzed", {texts, columnNames})) std::abort();
  return 0;
}
