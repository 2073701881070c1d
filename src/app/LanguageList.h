#pragma once
// The languages the Options dialog offers: the language files found in the program's lang folder.
#include <string>
#include <vector>

namespace mv {

// The base names of the visible regular files in <programFolder>/lang whose last '.' is followed by
// at least three characters ("English.txt" gives "English"; "notes.md" is not a language), each once,
// sorted without regard to case.
std::vector<std::string> ListLanguages(const std::string& programFolder);

}  // namespace mv
