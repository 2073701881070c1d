#include "settings/Settings.h"

namespace mv {
namespace {
Settings settings;
CheckBoxStates boxes;
CheckBoxListener listener = nullptr;
}  // namespace

Settings& AppSettings() { return settings; }
CheckBoxStates& CheckBoxes() { return boxes; }

void SetCheckBoxListener(CheckBoxListener l) { listener = l; }

void NotifyCheckBoxesChanged() {
  if (listener) listener();
}

void TurnSilentModeOn() {
  boxes.ChSilent = true;
  settings.ChSilent = 1;
  NotifyCheckBoxesChanged();
}

void ResetSettingsForTests() {
  settings = Settings{};
  boxes = CheckBoxStates{};
  listener = nullptr;
}

}  // namespace mv
