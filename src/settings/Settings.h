#pragma once
// The in-memory settings, read from and written to the settings store once per run.
#include <cstdint>
#include <string>

#include "sys/WidePath.h"

namespace mv {

struct Settings {
  std::string programFolder;  // folder of codecs.xml and lang/
  sys::WidePath lastPath;     // last folder the dialogs showed
  std::string languageName;
  std::string listFontName = "MS Sans Serif";
  int32_t ChScanRec = 0;
  int32_t ChSaveHeader = 0;
  int32_t ChClearList = 0;
  int32_t ChHidePath = 0;
  int32_t ChSilent = 0;  // also the run-time silent-mode flag
  int32_t ChFastScan = 0;
  int32_t ChDisableDMO = 0;
  int32_t ChAssocFiles = 0;
  int32_t ChAssocDir = 0;
  int32_t ChExpCol = 0;
};

// The states of the six check boxes of the first page. Some steps read the box rather than the
// flag; without a window the boxes are just these values. ChClearList starts checked.
struct CheckBoxStates {
  bool ChScanRec = false;
  bool ChSaveHeader = false;
  bool ChClearList = true;
  bool ChHidePath = false;
  bool ChSilent = false;
  bool ChFastScan = false;
};

Settings& AppSettings();
CheckBoxStates& CheckBoxes();

// Called when something other than the user changes a check box (silent mode switched on after a
// Cancel); the window installs a listener to show the new state.
using CheckBoxListener = void (*)();
void SetCheckBoxListener(CheckBoxListener listener);
void NotifyCheckBoxesChanged();

// Switches silent mode on as if the user had ticked its box.
void TurnSilentModeOn();

// Back to the state at program start (tests).
void ResetSettingsForTests();

}  // namespace mv
