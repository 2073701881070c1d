#pragma once
// Where the program's data (codecs.xml, lang/) lives: beside the executable in a build tree or an
// unpacked folder, and in <prefix>/share/morvelin when the program is installed as <prefix>/bin/morvelin.
#include <string>
#include <vector>

namespace mv {

struct ProgramDataSearch {
  std::string folder;                 // the first folder that holds the data; empty when none does
  std::vector<std::string> searched;  // the folders looked at, in order
};

// Looks for the data relative to the running executable's full path.
ProgramDataSearch FindProgramData(const std::string& executablePath);

// The message for a search that found nothing, naming the folders searched.
std::string MissingProgramDataText(const ProgramDataSearch& search);

}  // namespace mv
