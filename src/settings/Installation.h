#pragma once
// The part an installer plays on Windows, done by the program itself at each start on Linux: the
// settings key with the program's folder as its default value.
#include <string>

#include "sys/Registry.h"

namespace mv {

// Makes the settings key, its default value naming programFolder, when the key is missing or its
// default value names no existing folder (the program was moved or removed since). A key in use is
// left as it is. Returns false when the store could not keep the change.
bool RegisterInstallation(sys::Registry& registry, const std::string& programFolder);

}  // namespace mv
