#pragma once
// The MIME cache of an applications folder (mimeinfo.cache): GLib's programs, GTK file managers
// among them, find an entry for its types only through it, so it must follow every entry written or
// removed there.
#include <string>

namespace mv::sys {

// Makes the folder's cache anew from the entries in it, with the desktop's own tool
// (update-desktop-database, started with an argument vector and waited for). False when the tool is
// not installed or fails.
bool RefreshDesktopMimeCache(const std::string& applicationsFolder);

}  // namespace mv::sys
