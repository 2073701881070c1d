#pragma once
// The extension list of the folder scan and the file dialogs: the patterns the codec database file
// lists, then the extensions of every container in the table that it does not list already.
#include <string>
#include <string_view>

#include "core/ContainerReader.h"

namespace mv {

// "*.avi;*.mpg;..." from listed ("*.a;*.b" form, may be empty) and the table's extensions.
std::string ExtensionPatterns(std::string_view listed, ContainerTable containers);

}  // namespace mv
