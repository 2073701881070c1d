#include "list/ColumnChoice.h"

#include "settings/LangTexts.h"
#include "list/ColumnCatalogue.h"

namespace mv {
namespace {

constexpr int kVideoGroupWord = 43;
constexpr int kAudioGroupWord = 44;
constexpr int kOtherGroupWord = 45;

// The text from its character `first` on (0-based), counting characters rather than bytes.
std::string FromCharacter(const std::string& text, size_t first) {
  size_t i = 0;
  for (size_t skipped = 0; i < text.size() && skipped < first; ++skipped)
    do ++i; while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
  return text.substr(i);
}

}  // namespace

std::string ColumnChoiceText(int type) {
  if (type < 1 || type >= kColumnTypeCount) return {};
  const std::string& name = ColumnCatalogue()[static_cast<size_t>(type)].name;
  if (FromCharacter(name, 1).rfind('.', 0) != 0) return name;  // the second character is not a point
  const int word = name[0] == 'V' ? kVideoGroupWord : name[0] == 'A' ? kAudioGroupWord : kOtherGroupWord;
  // The audio stream names are written without the blank after the point ("A.Codec 1").
  const size_t restStart = type >= 13 && type <= 30 ? 2 : 3;
  return LangText(word) + " " + FromCharacter(name, restStart);
}

std::vector<std::string> ColumnChoiceItems() {
  std::vector<std::string> items;
  for (int type = 1; type < kColumnTypeCount; ++type) items.push_back(ColumnChoiceText(type));
  return items;
}

int ItemOfSlot(int32_t slot) { return slot >= 1 && slot < kColumnTypeCount ? slot - 1 : -1; }

int32_t SlotOfItem(int item) { return item >= 0 && item < kColumnTypeCount - 1 ? item + 1 : -1; }

}  // namespace mv
