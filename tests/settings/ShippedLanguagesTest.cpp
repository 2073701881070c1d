/*
 * Loads every .txt file in the lang folder of the data directory and checks that each fills every
 * text slot and column name, and that each text carries the same printf conversions, in the same
 * order, as its English counterpart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "settings/LanguageFile.h"

namespace mv {
namespace {

struct Language {
  std::string name;
  std::array<std::string, kLangTextCount> texts;
  std::array<std::string, kColumnNameCount> names;
};

// Every language file that ships, English first.
std::vector<Language> ShippedLanguages() {
  std::vector<Language> languages;
  const std::filesystem::path folder = std::filesystem::path(MORVELIN_DATA_DIR) / "lang";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  // After sorting, English moves to the front while the other files keep their sorted order.
  std::stable_partition(files.begin(), files.end(), [](const auto& p) { return p.stem() == "English"; });
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    // Read in binary mode, so carriage returns reach ReadLanguageText as they stand in the file.
    const std::string contents((std::istreambuf_iterator<char>(in)), {});
    Language& l = languages.emplace_back();
    l.name = path.filename().string();
    ReadLanguageText(contents, {l.texts, l.names});
  }
  return languages;
}

// The conversions of a printf-style text in order ("%-5.2s" gives "s", "%ld" gives "d"); "%%" is none.
std::string Placeholders(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    while (j < text.size() && text[j] != '\0' && std::strchr("-+ #0123456789.lh", text[j])) ++j;
    // A % right after a % is a literal percent sign and adds nothing.
    if (j < text.size() && text[j] == '%' && j == i + 1) {
      i = j;
      continue;
    }
    // %i converts as %d does, so i is written as d; a % at the very end has no conversion and
    // gives ?.
    out += j < text.size() ? (text[j] == 'i' ? 'd' : text[j]) : '?';
    out += ' ';
    i = j;
  }
  return out;
}

TEST(ShippedLanguages, EveryFileFillsEverySlotWithTheSamePlaceholdersAsEnglish) {
  const auto languages = ShippedLanguages();
  // English and at least three other languages are expected.
  ASSERT_GE(languages.size(), 4u);
  const Language& english = languages.front();
  ASSERT_EQ(english.name, "English.txt");
  for (const Language& l : languages) {
    for (int i = 0; i < kLangTextCount; ++i) {
      EXPECT_FALSE(l.texts[i].empty()) << l.name << " has no text " << i;
      EXPECT_EQ(Placeholders(l.texts[i]), Placeholders(english.texts[i])) << l.name << " text " << i << ": " << l.texts[i];
    }
    for (int i = 0; i < kColumnNameCount; ++i) EXPECT_FALSE(l.names[i].empty()) << l.name << " has no column name " << i;
  }
}

TEST(ShippedLanguages, PlaceholdersAreReadAsTheFormatterReadsThem) {
  EXPECT_EQ(Placeholders("%s (calc. %s), %d:%02d, %-5.2s %ld 100 %% %i%"), "s s d d s d d ? ");
}

}  // namespace
}  // namespace mv
