#pragma once
// A window run that found no program data says so in a message box too, where a display allows one.
#include <string>

namespace mv {

// Shows the message (the standard error has it already); returns the exit code of a start-up error.
int ShowMissingProgramData(const std::string& text);

}  // namespace mv
