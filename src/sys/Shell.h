#pragma once
// Opening web addresses and files with the desktop's chosen programs. Implemented in sys/linux/qt:
// the desktop's opener is started as a separate process with an argument vector, never through a
// shell, so no address or file name can change the command.
#include <functional>
#include <string>
#include <vector>

#include "sys/WidePath.h"

namespace mv::sys {

// Called once the opener has ended without opening what it was given (its exit status says so): the
// desktop has no program for it, or that program failed. The opener runs on its own meanwhile, so
// this comes later, from the event loop.
using OpenFailed = std::function<void()>;

// Opens a web address. An address without a scheme is taken as an http address. False when the
// opener could not be started or the address could be mistaken for an option.
bool OpenLink(const std::string& address, OpenFailed failed = {});

// Opens a file (or folder) with its associated program; a relative path is taken from the current
// folder. False when the opener could not be started.
bool OpenDocument(const WidePath& path, OpenFailed failed = {});

// Starts program with args; true when it started. When it later ends with a failure, calls failed
// (when given). Tests replace it.
using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args, OpenFailed failed)>;
// Installs a launcher; an empty one restores the real one.
void SetLauncher(Launcher launcher);

}  // namespace mv::sys
