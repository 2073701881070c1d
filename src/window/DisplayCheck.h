#pragma once
// Whether the window can open at all: Qt's desktop platforms need an X display or a Wayland
// compositor, and Qt ends the process with an abort when it finds neither. The window's run asks
// first and ends with a word on what to use instead.
#include <optional>
#include <string>

namespace mv {

// The environment as the check reads it (null: not set).
struct DisplayEnvironment {
  const char* platform = nullptr;        // QT_QPA_PLATFORM
  const char* display = nullptr;         // DISPLAY
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
};

DisplayEnvironment ThisProcessDisplayEnvironment();

// The text for standard error when the window would need a display that is not there; none when a
// display is there or the chosen platform needs none (offscreen, minimal, vnc ...).
std::optional<std::string> NoDisplayText(const DisplayEnvironment& environment);

}  // namespace mv
