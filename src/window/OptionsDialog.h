#pragma once
// What the Options dialog does, without its widgets: the language box, the eight column boxes, the
// four switches and the rules of OK, Cancel and closing. TOptionsForm shows this state and forwards
// its controls' events here.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "list/ColumnChoice.h"
#include "app/LoadLanguage.h"

namespace mv {

class FileList;

enum OptionsCheckBox { kChDisableDMO, kChAssocFiles, kChAssocDir, kChExpCol, kOptionsCheckBoxCount };

// The controls' texts, from the language's Options range.
struct OptionsTexts {
  std::string caption;
  std::array<std::string, kColumnBoxCount> columnLabels;  // "Column 2" to "Column 9"
  std::string languageLabel;
  std::string cancel;
  std::string ok;
  std::array<std::string, kOptionsCheckBoxCount> checkBoxCaptions;
  std::array<std::string, kOptionsCheckBoxCount> checkBoxHints;
};

class OptionsDialog {
 public:
  // Loads the language file named by the settings (0 on success); its result is not needed here.
  // Tests put a stand-in in LoadLanguage's place.
  using LanguageLoader = std::function<int()>;

  // Built once at start-up: lists the languages, applies the present one (labels, column items,
  // column headers), remembers it for Cancel and sets the switches from the settings; a switched-on
  // association is written again. The list is not owned.
  OptionsDialog(FileList& list, LanguageLoader loadLanguage = LoadLanguage);
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  // Told after any change of the state below, so a view can show it again.
  void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

  const std::vector<std::string>& Languages() const { return languages_; }
  const std::string& LanguageText() const { return languageText_; }
  const std::string& SavedLanguage() const { return savedLanguage_; }
  const OptionsTexts& Texts() const { return texts_; }
  const std::vector<std::string>& ColumnItems() const { return columnItems_; }
  // The selected item of box (0 for "Column 2"), -1 for none.
  int ColumnSelection(int box) const { return columnSelection_.at(static_cast<size_t>(box)); }
  bool Checked(OptionsCheckBox box) const { return checked_.at(static_cast<size_t>(box)); }
  bool ClosedByButton() const { return closedByButton_; }

  // Before each showing: each column box selects the type its list column shows now.
  void PrepareShow();
  // The user picked item (-1: none) in column box `box`; applied only by OK.
  void SelectColumnItem(int box, int item);
  // The language box now holds `text`: it becomes the language of the whole program at once, the
  // associations follow its menu texts.
  void ComboLangChange(const std::string& text);
  // Stores the column choice in the list's columns and gives them their types' default widths.
  void OkClick();
  // Goes back to the language of start-up; the column choice is dropped, the switches stay.
  void CancelClick();
  // The dialog closes: a close that did not come from OK or Cancel acts as Cancel.
  void FormClose();
  // A switch was clicked; it acts at once.
  void CheckBoxClick(OptionsCheckBox box, bool checked);

 private:
  void LabelAndFill();
  void Changed() const;

  FileList& list_;
  LanguageLoader loadLanguage_;
  std::function<void()> changed_;
  std::vector<std::string> languages_;
  std::string languageText_;
  std::string savedLanguage_;
  OptionsTexts texts_;
  std::vector<std::string> columnItems_;
  std::array<int, kColumnBoxCount> columnSelection_{};
  std::array<bool, kOptionsCheckBoxCount> checked_{};
  bool closedByButton_ = false;
};

// Language text 131 ("Column n") with its last character replaced by the digit of list column
// `column` (2..9).
std::string ColumnLabel(int column);

}  // namespace mv
