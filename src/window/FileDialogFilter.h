#pragma once
// The name filter of the file dialog: language text 40 formatted with the extension list.
#include <string>

namespace mv {

// Qt separates the patterns of one filter with blanks, and the filters with ";;"; the extension list
// separates its patterns with ";", so they become blanks before the text takes them.
std::string FileDialogFilter();

}  // namespace mv
