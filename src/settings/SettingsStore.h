#pragma once
// The settings' place in the settings store: the values of the key "Software\Morvelin" under the
// machine root, read once at start-up and written once when the main window goes.
#include <string>

#include "sys/Registry.h"

namespace mv {

inline constexpr sys::RegRoot kSettingsRoot = sys::RegRoot::LocalMachine;
inline constexpr const char* kSettingsKey = "Software\\Morvelin";

// Sets the defaults (programFolder = defaultProgramFolder), then takes every value the key holds:
// AppSettings(), the six first-page check boxes, ListColumns() (slots and stored widths) and
// MainWindowBounds(). Without the key, only the defaults.
void LoadSettings(const sys::Registry& registry, const std::string& defaultProgramFolder);

// Writes the settings into the existing key; returns false when the key is missing (nothing is
// written) or the store could not keep them. ChAssocFiles and ChAssocDir, when this run did not
// change them since LoadSettings, keep the values the store holds at the time of saving (another run
// may have withdrawn the offers meanwhile).
bool SaveSettings(sys::Registry& registry);

// Writes only ChAssocFiles and ChAssocDir, for a run that changes them and ends without saving the
// rest; the same rules as SaveSettings.
bool SaveAssociationSettings(sys::Registry& registry);

}  // namespace mv
