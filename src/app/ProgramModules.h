#pragma once
// Where the program's modules (the window, GStreamer: see src/modules) are: beside the executable in a
// build tree or an unpacked folder, and in <prefix>/<libdir>/morvelin when the program is installed as
// <prefix>/bin/morvelin.
#include <string>
#include <vector>

namespace mv {

// The paths a module's file is looked for at, in order, relative to the running executable's full
// path; none when that is not known.
std::vector<std::string> ModuleCandidates(const std::string& executablePath, const std::string& fileName);

}  // namespace mv
