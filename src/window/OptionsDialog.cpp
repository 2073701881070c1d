/*
 * Keeps the Options dialog's state apart from its widgets. The constructor loads the present
 * language and replays the switched-on switches. ComboLangChange reloads texts and column items
 * and rewrites the associations around the load, and OK or Cancel decide what a showing keeps.
 * Every change ends in Changed, which tells the listener. FormClose turns a close from neither
 * button into Cancel, relying on PrepareShow clearing closedByButton_ and the buttons setting it.
 */
#include "window/OptionsDialog.h"

#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "app/Associations.h"
#include "list/FileList.h"
#include "app/LanguageList.h"

namespace mv {
namespace {

// Caption of each switch, in OptionsCheckBox order; its hint is the next text.
constexpr std::array<TextId, kOptionsCheckBoxCount> kCheckBoxTexts = {
    TextId::kSkipOtherElementsCaption, TextId::kOfferForFilesCaption, TextId::kOfferForFoldersCaption,
    TextId::kExportColumnsOnlyCaption};

// Maps a switch to its stored setting; any value past the first three, kChExpCol included, lands
// on ChExpCol.
int32_t& SettingOf(OptionsCheckBox box) {
  Settings& s = AppSettings();
  switch (box) {
    case kChDisableDMO: return s.ChDisableDMO;
    case kChAssocFiles: return s.ChAssocFiles;
    case kChAssocDir: return s.ChAssocDir;
    default: return s.ChExpCol;
  }
}

}  // namespace

std::string ColumnLabel(int column) {
  std::string label = LangText(TextId::kColumnLabel);
  // Drop the whole last character, also when it takes more than one byte.
  while (!label.empty() && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) label.pop_back();
  // The loop has left the lead byte: for a label ending in é (0xC3 0xA9), 0xA9 went above and 0xC3
  // goes here.
  if (!label.empty()) label.pop_back();
  // With column 3, "Column n" becomes "Column 3"; adding to '0' gives a digit only for a
  // single-digit column.
  return label + static_cast<char>('0' + column);
}

OptionsDialog::OptionsDialog(FileList& list, LanguageLoader loadLanguage)
    : list_(list), loadLanguage_(std::move(loadLanguage)) {
  // -1 leaves every column box empty until PrepareShow reads the list's columns.
  columnSelection_.fill(-1);
  languages_ = ListLanguages(AppSettings().programFolder);
  // Runs while checked_ is still all false, so nothing is withdrawn or rewritten here; the loop
  // below writes the associations after the language is loaded, with its menu texts.
  ComboLangChange(AppSettings().languageName);
  savedLanguage_ = AppSettings().languageName;
  // As if the user ticked them: so an association that is on is written again with this program.
  for (int box = 0; box < kOptionsCheckBoxCount; ++box)
    if (SettingOf(static_cast<OptionsCheckBox>(box))) CheckBoxClick(static_cast<OptionsCheckBox>(box), true);
}

void OptionsDialog::Changed() const {
  if (changed_) changed_();
}

void OptionsDialog::PrepareShow() {
  closedByButton_ = false;
  const auto& slots = ListColumns().columnSlots;
  // Slot 0 has no box: box 0 reads slot 1.
  for (int box = 0; box < kColumnBoxCount; ++box) columnSelection_[static_cast<size_t>(box)] = ItemOfSlot(slots[static_cast<size_t>(box) + 1]);
  Changed();
}

void OptionsDialog::SelectColumnItem(int box, int item) {
  if (box < 0 || box >= kColumnBoxCount) return;
  // An item outside the present list, such as the -1 a cleared combo box reports, is stored as
  // none; with ten items, 10 becomes -1.
  columnSelection_[static_cast<size_t>(box)] = item >= 0 && item < static_cast<int>(columnItems_.size()) ? item : -1;
  Changed();
}

void OptionsDialog::LabelAndFill() {
  texts_.caption = LangText(TextId::kOptionsTitle);
  for (int box = 0; box < kColumnBoxCount; ++box) texts_.columnLabels[static_cast<size_t>(box)] = ColumnLabel(box + 2);
  texts_.languageLabel = LangText(TextId::kLanguageLabel);
  texts_.cancel = LangText(TextId::kCancel);
  texts_.ok = LangText(TextId::kOk);
  for (size_t box = 0; box < kOptionsCheckBoxCount; ++box) {
    texts_.checkBoxCaptions[box] = LangText(kCheckBoxTexts[box]);
    texts_.checkBoxHints[box] = LangText(static_cast<int>(kCheckBoxTexts[box]) + 1);
  }
  columnItems_ = ColumnChoiceItems();
  PrepareShow();
}

void OptionsDialog::ComboLangChange(const std::string& text) {
  languageText_ = text;
  // Set before the loader runs, since the loader loads the language the settings name.
  AppSettings().languageName = text;
  // The offers carry the old language's menu texts: withdraw them, and make them again afterwards.
  const bool files = checked_[kChAssocFiles], folders = checked_[kChAssocDir];
  if (files) UpdateAssoc(kAssocFiles, 0);
  if (folders) UpdateAssoc(kAssocFolders, 0);
  if (loadLanguage_) loadLanguage_();
  list_.RefreshColumnHeaders(true);
  // LabelAndFill ends in PrepareShow, which reads the column boxes from the list again and clears
  // closedByButton_.
  LabelAndFill();
  if (files) UpdateAssoc(kAssocFiles, 1);
  if (folders) UpdateAssoc(kAssocFolders, 1);
}

void OptionsDialog::OkClick() {
  auto& slots = ListColumns().columnSlots;
  for (int box = 0; box < kColumnBoxCount; ++box)
    slots[static_cast<size_t>(box) + 1] = SlotOfItem(columnSelection_[static_cast<size_t>(box)]);
  list_.RefreshColumnHeaders(false);
  closedByButton_ = true;
}

void OptionsDialog::CancelClick() {
  ComboLangChange(savedLanguage_);
  // Set after ComboLangChange, whose PrepareShow clears it; in the other order FormClose would
  // cancel a second time.
  closedByButton_ = true;
}

void OptionsDialog::FormClose() {
  if (!closedByButton_) CancelClick();
}

void OptionsDialog::CheckBoxClick(OptionsCheckBox box, bool checked) {
  if (box < 0 || box >= kOptionsCheckBoxCount) return;
  checked_[static_cast<size_t>(box)] = checked;
  // The association switches go through UpdateAssoc; only the other two are written to the
  // settings here.
  switch (box) {
    case kChAssocFiles: UpdateAssoc(kAssocFiles, checked); break;
    case kChAssocDir: UpdateAssoc(kAssocFolders, checked); break;
    default: SettingOf(box) = checked ? 1 : 0;
  }
  Changed();
}

}  // namespace mv
