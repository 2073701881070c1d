#pragma once
// Opening paths longer than the system's PATH_MAX: a folder tree may nest deeper than one path can
// name, yet every folder in it can be opened relative to its parent.
#include <string>

namespace mv::sys {

// open(path, flags); a path too long for the system is opened one folder at a time, each relative to
// the one before. Returns the descriptor or -1 with errno set.
int OpenDeep(const std::string& path, int flags);

}  // namespace mv::sys
