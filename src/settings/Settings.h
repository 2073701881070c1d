#pragma once
// The in-memory settings, read from and written to the settings store once per run.
#include <array>
#include <cstdint>
#include <optional>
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
  int32_t analysisJobs = 0;  // threads a scan analyses files on; 0: one per core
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

// The nine columns of the file list: which column type each shows (-1: none; column 0 is the file
// name) and how wide each is. The settings store reads and writes them; the list model shows them.
inline constexpr int kListColumnCount = 9;
inline constexpr std::array<int32_t, kListColumnCount> kDefaultColumnSlots = {0, 2, 14, 37, -1, -1, -1, -1, -1};

struct ListColumnLayout {
  std::array<int32_t, kListColumnCount> columnSlots = kDefaultColumnSlots;
  std::array<int32_t, kListColumnCount> columnWidths{};  // present widths in pixels, 0 for an empty column
  // Widths the settings held at start-up, for the columns whose slot is in use.
  std::array<std::optional<int32_t>, kListColumnCount> storedWidths{};
};

// The main window's bounds: the designed ones until the settings supply others. Plain values the
// window applies when it is built and hands back before the settings are saved.
struct WindowBounds {
  int32_t left = 192;
  int32_t top = 114;
  // A first start shows the list with room for its columns; FitWindowBounds keeps it on the screen.
  int32_t width = 980;
  int32_t height = 600;
  bool operator==(const WindowBounds&) const = default;
};

Settings& AppSettings();
CheckBoxStates& CheckBoxes();
ListColumnLayout& ListColumns();
WindowBounds& MainWindowBounds();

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
