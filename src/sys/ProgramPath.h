#pragma once
// Where the running program lives.
#include <string>

namespace mv::sys {

// The full path of the running executable, empty when the system cannot tell.
std::string ProgramPath();

}  // namespace mv::sys
