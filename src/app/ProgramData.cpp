/*
 * Looks for the program's data first in the executable's own folder, then in the installed data
 * folder relative to it. A folder counts when it holds codecs.xml and a lang directory, and the
 * missing-data message names every folder that was tried.
 */
#include "app/ProgramData.h"

#include <filesystem>
#include <system_error>

namespace mv {
namespace {

bool HoldsProgramData(const std::filesystem::path& folder) {
  // With the error_code overloads, a missing or unreadable path counts as false instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "codecs.xml", ec) &&
         std::filesystem::is_directory(folder / "lang", ec);
}

}  // namespace

ProgramDataSearch FindProgramData(const std::string& executablePath) {
  ProgramDataSearch search;
  // An unknown executable path leaves searched empty, which MissingProgramDataText words as an
  // unknown program location.
  if (executablePath.empty()) return search;
  const std::filesystem::path executableFolder = std::filesystem::path(executablePath).parent_path();
  // MORVELIN_INSTALLED_DATA is the installed data folder relative to the installed bin/ folder.
  for (const std::filesystem::path& candidate : {executableFolder, executableFolder / MORVELIN_INSTALLED_DATA}) {
    search.searched.push_back(candidate.lexically_normal().string());
    if (HoldsProgramData(candidate)) {
      // The loop stops at the first match, so searched lists only the folders up to that match.
      search.folder = search.searched.back();
      break;
    }
  }
  return search;
}

std::string MissingProgramDataText(const ProgramDataSearch& search) {
  if (search.searched.empty()) return "Cannot find the program's data: the location of the program itself is unknown.";
  std::string text = "Cannot find the program's data (codecs.xml and the lang folder). Searched:";
  for (const std::string& folder : search.searched) text += "\n  " + folder;
  return text;
}

}  // namespace mv
