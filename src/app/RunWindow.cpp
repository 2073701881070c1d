#include <cstdio>

#include "app/RunModes.h"

namespace mv {

int RunWindow(const std::vector<sys::WidePath>&) {
  // The main window is not part of this build yet: only the batch run is.
  std::fprintf(stderr, "usage: morvelin <file or folder> /e\n"
                       "  analyses the file or folder and writes the file list's export into the current folder\n");
  return 2;
}

}  // namespace mv
