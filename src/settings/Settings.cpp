/*
 * Holds the process-wide settings, check boxes, column layout, window bounds and one optional
 * listener; each is reached through an accessor that returns a reference.
 */
#include "settings/Settings.h"

namespace mv {
namespace {
Settings settings;
CheckBoxStates boxes;
ListColumnLayout columns;
WindowBounds bounds;
CheckBoxListener listener = nullptr;
}  // namespace

Settings& AppSettings() { return settings; }
CheckBoxStates& CheckBoxes() { return boxes; }
ListColumnLayout& ListColumns() { return columns; }
WindowBounds& MainWindowBounds() { return bounds; }

void SetCheckBoxListener(CheckBoxListener l) { listener = l; }

void NotifyCheckBoxesChanged() {
  if (listener) listener();
}

// Both the box and the flag change before the listener runs, so the window shows the new state.
void TurnSilentModeOn() {
  boxes.ChSilent = true;
  settings.ChSilent = 1;
  NotifyCheckBoxesChanged();
}

void ResetSettingsForTests() {
  settings = Settings{};
  boxes = CheckBoxStates{};
  columns = ListColumnLayout{};
  bounds = WindowBounds{};
  listener = nullptr;
}

}  // namespace mv
