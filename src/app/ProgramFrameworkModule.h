#pragma once
// GStreamer as this program loads it: the framework's module (sys/linux/FrameworkModule.h) found with
// the program's modules, loaded on the first call and kept for the rest of the process.
#include <string>

#include "sys/linux/FrameworkModule.h"

namespace mv {

// The module; nullptr, with the reason (the same on every call), when it cannot be loaded.
sys::FrameworkModule* ProgramFrameworkModule(std::string* reason = nullptr);

// The module's file to load instead of the one found with the program: a test program that links
// the program's code names the built module. Called before the first use.
void SetFrameworkModuleFile(std::string path);

}  // namespace mv
