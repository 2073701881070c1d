#pragma once
// What a file's streams lack to play on this machine, gathered for the offer to install it: GStreamer's
// descriptions of the missing decoders, the installer details its plugin installer takes, and the
// packages that provide them where the package indices told. Each once, in the streams' order.
#include <string>
#include <vector>

#include "core/StreamList.h"

namespace mv {

struct MissingDecoders {
  std::vector<std::string> descriptions;  // "H.265 decoder"; a stream's codec where none was given
  std::vector<std::string> installerDetails;
  std::vector<std::string> packages;
  bool empty() const { return descriptions.empty(); }
};

MissingDecoders GatherMissingDecoders(const StreamList& streams);

// The command that installs the packages: "sudo apt-get install <packages>"; empty without packages.
// Package names are passed over unless they are names Debian allows (lower-case letters, digits,
// "+", "-", "."), so that the text is safe to paste into a shell.
std::string AptInstallCommand(const std::vector<std::string>& packages);

}  // namespace mv
