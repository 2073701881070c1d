/*
 * Checks how language texts are read into two fixed tables. ReadLanguageText places each line
 * after a section header into that section's run of text slots or into the column names, and
 * ReadLanguageFile and the locale functions choose which file of a folder gets read. Each test
 * builds a fresh Tables, whose View hands both arrays to the reader, so slots that no text reaches
 * keep whatever they held.
 */
#include <gtest/gtest.h>

#include "settings/LanguageFile.h"
#include "settings/LocaleLanguage.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

struct Tables {
  std::array<std::string, kLangTextCount> texts;
  std::array<std::string, kColumnNameCount> names;
  LanguageTables View() { return {texts, names}; }
};

TEST(LanguageFile, OnlyEntriesCountAndTheLastCharacterOfEveryLineGoes) {
  Tables t;
  // Set before reading to show that the reader overwrites only the slots it fills.
  t.texts[60] = "kept from before";
  ReadLanguageText(
      "ignored before any header\n"
      "<Other strings>\n"
      "; a comment\n"
      "yes\n"
      "\n"
      "no\r\n"                  // text mode: the carriage return goes with the line feed
      ";another comment\n"
      "%d kbps\n"
      "<Column name> \n"        // a trailing blank makes it an entry, not a header
      " padded  \n"             // blanks are part of the entry
      "<Error strings>\n"
      "first\n"
      "<Column name>\n"
      "File name\n"
      "Last line without its line feed!",
      t.View());
  // <Other strings> starts at slot 30; the comment lines and the blank line take no slot, so yes,
  // no and %d kbps land in 30, 31 and 32.
  EXPECT_EQ(t.texts[30], "yes");
  EXPECT_EQ(t.texts[31], "no");
  EXPECT_EQ(t.texts[32], "%d kbps");
  EXPECT_EQ(t.texts[33], "<Column name> ");
  EXPECT_EQ(t.texts[34], " padded  ");
  EXPECT_EQ(t.texts[0], "first");
  EXPECT_EQ(t.texts[60], "kept from before");
  EXPECT_EQ(t.names[0], "File name");
  // The final line loses its last character even without a line feed, so here the exclamation mark
  // goes.
  EXPECT_EQ(t.names[1], "Last line without its line feed");
  EXPECT_EQ(t.texts[29], "");  // "ignored before any header" went nowhere
}

TEST(LanguageFile, LongLinesComeInPiecesOf499AndSectionsRestartWhenMetAgain) {
  Tables t;
  // 509 characters and a line feed: the first piece holds 499 characters and loses its last,
  // leaving 498, and the second piece is the ten b's and the line feed, which loses the line feed.
  const std::string longLine = std::string(499, 'a') + std::string(10, 'b') + "\n";
  ReadLanguageText("<MainForm>\n" + longLine + "third\n<MainForm>\nagain\n", t.View());
  // <MainForm> begins at slot 60, so the repeated header writes again over the first piece.
  EXPECT_EQ(t.texts[60], "again");                 // the second header started over
  EXPECT_EQ(t.texts[61], std::string(10, 'b'));     // the second piece
  EXPECT_EQ(t.texts[62], "third");
  Tables u;
  ReadLanguageText("<MainForm>\n" + longLine, u.View());
  EXPECT_EQ(u.texts[60], std::string(498, 'a'));   // the first piece lost its last character
}

TEST(LanguageFile, ASectionWithMoreEntriesThanSlotsStopsAtItsLast) {
  Tables t;
  std::string text = "<OptionsForm>\n";
  for (int i = 0; i < 25; ++i) text += "entry " + std::to_string(i) + "\n";
  text += "<Column name>\n";
  for (int i = 0; i < 40; ++i) text += "column " + std::to_string(i) + "\n";
  ReadLanguageText(text, t.View());
  // <OptionsForm> ends at slot 149, so entries 20 to 24 are dropped rather than spilling into
  // another section.
  EXPECT_EQ(t.texts[149], "entry 19");
  EXPECT_EQ(t.names[37], "column 37");
  // A NUL ends a line's text, as it ends a C string; a line that starts with one is empty.
  Tables u;
  // 28 bytes counted with the NULs: the line that starts with NUL reads as empty and takes no
  // slot, like a blank line, and ab then NUL then cd keeps ab, whose last character goes, leaving
  // a.
  ReadLanguageText(std::string("<Error strings>\n\0lost\nab\0cd\n", 28), u.View());
  EXPECT_EQ(u.texts[0], "a");
  EXPECT_EQ(u.texts[1], "");
}

TEST(LanguageFile, AMissingLanguageFallsBackToItsBaseFileThenToEnglishAndNamesStayInsideTheFolder) {
  test::TempDir dir;
  dir.Write("lang/English.txt", "<Error strings>\nEnglish\n");
  dir.Write("lang/Deutsch.txt", "<Error strings>\nDeutsch\n");
  dir.Write("lang/Espa\xC3\xB1ol.txt", "<Error strings>\nEspanol\n");
  dir.Write("lang/Portugu\xC3\xAAs.txt", "<Error strings>\nPortugues\n");
  dir.Write("secret.txt", "<Error strings>\nsecret\n");
  const std::string folder = dir.path().string();
  // Each case names the language asked for and the word its loaded file puts in slot 0: a name
  // with a hyphen falls back to the part before it, Brasileiro to the Portuguese file, and names
  // that reach outside lang, such as ../secret and .., end at English, as do names with no file
  // here.
  struct Case {
    const char* language;
    const char* loaded;
  } cases[] = {{"Deutsch", "Deutsch"},           {"Italiano", "English"},    {"../secret", "English"},
               {"", "English"},                  {"..", "English"},          {"Espa\xC3\xB1ol-SudA", "Espanol"},
               {"Brasileiro", "Portugues"},      {"Chinese simplified", "English"}};
  for (const Case& c : cases) {
    Tables t;
    EXPECT_TRUE(ReadLanguageFile(folder, c.language, t.View()));
    EXPECT_EQ(t.texts[0], c.loaded) << c.language;
  }
  Tables t;
  // In a folder with no lang files at all, even English cannot be read, and the call returns
  // false.
  EXPECT_FALSE(ReadLanguageFile(folder + "/nowhere", "English", t.View()));
}

TEST(LocaleLanguage, LocalesPickTheirLanguageFiles) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"es_AR.UTF-8", "Español-SudA"}, {"es_ES.UTF-8", "Español"},    {"es_CL", "Español"},
      {"zh_CN.UTF-8", "Chinese simplified"}, {"zh_TW.UTF-8", "Chinese traditional"},
      {"zh_SG.UTF-8", "Chinese traditional"}, {"de_AT.UTF-8@euro", "Deutsch"}, {"ja_JP.UTF-8", "English"},
      {"pt_BR.UTF-8", "Brasileiro"}, {"pt_PT.UTF-8", "Português"}, {"fr_CA.UTF-8", "Français"},
      {"nl_BE", "Nederlands"},  {"tr_TR.UTF-8", "Türkçe"},    {"uk_UA.UTF-8", "Ukrainian"},
      {"C", "English"},         {"POSIX", "English"},         {"C.UTF-8", "English"}, {"", "English"},
  };
  // The table expects zh_SG to give traditional Chinese, and ja_JP, C, POSIX, C.UTF-8 and an empty
  // name to give English.
  for (const Case& c : cases) EXPECT_EQ(LanguageNameForLocale(LocaleIdFromName(c.locale)), c.language) << c.locale;
  // The id is sub-language times 1024 plus primary: 11 * 1024 + 10 = 11274, which is 0x2C0A.
  EXPECT_EQ(LocaleIdFromName("es_AR.UTF-8"), 0x2C0Au);  // primary 10, sub-language 11
}

TEST(LocaleLanguage, LcAllComesBeforeLcMessagesBeforeLang) {
  // Records each variable's value, or nullopt when it is unset, so the loop at the end can restore
  // or unset it and later tests see the environment as before.
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return std::make_pair(std::string(name), v ? std::optional<std::string>(v) : std::nullopt);
  };
  const auto saved = {keep("LC_ALL"), keep("LC_MESSAGES"), keep("LANG")};
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  setenv("LC_ALL", "", 1);  // set but empty: not used
  EXPECT_EQ(LanguageNameForLocale(UserLocaleId()), "Deutsch");
  setenv("LC_ALL", "it_IT.UTF-8", 1);
  EXPECT_EQ(LanguageNameForLocale(UserLocaleId()), "Italiano");
  // With LC_ALL and LC_MESSAGES gone, LANG alone decides.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(LanguageNameForLocale(UserLocaleId()), "Français");
  for (const auto& [name, value] : saved) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

}  // namespace
}  // namespace mv
