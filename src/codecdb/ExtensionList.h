#pragma once
// The media file extensions the program handles, as a file-dialog pattern list ("*.avi;*.mpg;...").
// Set once at start-up from the codec database; the folder scan and the file dialog use it.
#include <string>

namespace mv {

std::string& ExtensionList();

}  // namespace mv
