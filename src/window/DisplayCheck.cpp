#include "window/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace mv {
namespace {

bool Set(const char* value) { return value && *value; }

// Qt's platform choice: a list separated by ";", tried in turn; empty means the build's default (xcb,
// or wayland in a Wayland session), which needs a display as they do.
bool EveryPlatformNeedsADisplay(std::string_view platforms) {
  if (platforms.empty()) return true;
  while (!platforms.empty()) {
    const size_t end = platforms.find(';');
    std::string_view name = platforms.substr(0, end);
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) name = name.substr(0, colon);  // "xcb:opts"
    if (!name.empty() && name != "xcb" && name.rfind("wayland", 0) != 0) return false;
    platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
  }
  return true;
}

}  // namespace

DisplayEnvironment ThisProcessDisplayEnvironment() {
  return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::optional<std::string> NoDisplayText(const DisplayEnvironment& environment) {
  if (Set(environment.display) || Set(environment.waylandDisplay)) return std::nullopt;
  if (!EveryPlatformNeedsADisplay(environment.platform ? environment.platform : "")) return std::nullopt;
  return "Morvelin: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.\n"
         "Without a display, analyse on the command line:\n"
         "  morvelin --json PATH...   (or --csv; --jsonl reads paths from standard input; see morvelin --help)\n"
         "or write the list's export file with the batch run:\n"
         "  morvelin PATH /e\n";
}

}  // namespace mv
