#pragma once
// The offer to install what a file's streams lack to play: GStreamer's plugin installer on the
// installer details where the desktop has one; else a box that names the missing decoders and shows
// the apt-get command that installs their packages, ready to copy.
#include <functional>

#include "list/MissingDecoders.h"

class QDialog;
class QWidget;

namespace mv {

// The plugin installer: started on the details (true), or not there or not started (false).
using PluginInstaller = std::function<bool(const std::vector<std::string>& details)>;

// The framework module's installer; false without the module or an installer.
bool StartFrameworkPluginInstaller(const std::vector<std::string>& details);

// The box, not yet shown (the caller owns it): the missing decoders, one a line, and the command.
QDialog* MakeMissingDecodersBox(QWidget* parent, const MissingDecoders& missing);

// Hands the details to installer; where it does not take them, shows the box (modal).
void OfferMissingDecoders(QWidget* parent, const MissingDecoders& missing, const PluginInstaller& installer);

}  // namespace mv
