#pragma once
// A module of the program: a shared object loaded while the program runs, not linked to it, so that
// its libraries (Qt, GStreamer) are mapped only into the runs that need them. A loaded module stays
// for the rest of the process.
#include <string>
#include <vector>

namespace mv::sys {

// Loads the first of the candidate files that exists, with all its symbols bound at once and none
// offered to the rest of the process, and returns the address of its exported function `entry`.
// nullptr, with the reason, when none of them exists (the paths tried are named), the one found
// cannot be loaded (the loader's own words) or lacks the function.
void* LoadModuleEntry(const std::vector<std::string>& candidates, const char* entry, std::string* reason);

}  // namespace mv::sys
