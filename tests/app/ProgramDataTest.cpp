/*
 * Tests FindProgramData, which accepts a folder only when it holds both a codecs.xml file and a
 * lang folder. It tries the executable's own folder before the folder that MORVELIN_INSTALLED_DATA
 * leads to from there, and it records each folder it tried. MissingProgramDataText must name every
 * recorded folder, or say the location is unknown when the executable path is empty.
 */
#include "app/ProgramData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// A program folder with the data the program needs: codecs.xml and a lang folder.
void PlaceData(const test::TempDir& root, const std::string& folder) {
  // Both parts are placed, since a folder with only one of them is not accepted.
  root.Write(folder + "/codecs.xml", "<codecs/>");
  fs::create_directories(root.path() / folder / "lang");
}

// Normalised so that the expected paths compare equal to the search's results, whatever dot
// segments they hold.
std::string Normal(const fs::path& p) { return p.lexically_normal().string(); }

TEST(ProgramData, IsFoundBesideTheExecutableFirstThenInTheInstalledDataFolder) {
  const std::string installed = fs::path("bin/" MORVELIN_INSTALLED_DATA).lexically_normal().string();
  struct Case {
    const char* name;
    std::vector<std::string> dataFolders;
    std::string expected;  // relative to the root; empty: not found
  };
  const Case cases[] = {
      {"a build tree", {"bin"}, "bin"},
      {"an installation", {installed}, installed},
      {"both: the executable's own folder wins", {"bin", installed}, "bin"},
      {"neither", {}, ""},
  };
  for (const Case& c : cases) {
    test::TempDir root;
    root.Write("bin/morvelin", "");
    for (const std::string& folder : c.dataFolders) PlaceData(root, folder);
    const ProgramDataSearch search = FindProgramData((root.path() / "bin/morvelin").string());
    // An empty expectation means the search's folder is the empty string, not the root.
    EXPECT_EQ(search.folder, c.expected.empty() ? "" : Normal(root.path() / c.expected)) << c.name;
  }
}

TEST(ProgramData, AFolderWithPartOfTheDataDoesNotCountAndTheMessageNamesEveryFolderSearched) {
  test::TempDir root;
  const fs::path installed = root.path() / "bin" / MORVELIN_INSTALLED_DATA;
  root.Write("bin/codecs.xml", "<codecs/>");             // no lang folder beside it
  // The installed folder has a codecs.xml here, but it is a directory, so this folder fails too.
  fs::create_directories(installed / "codecs.xml");      // a folder in the file's place
  fs::create_directories(installed / "lang");
  const ProgramDataSearch search = FindProgramData((root.path() / "bin/morvelin").string());
  EXPECT_EQ(search.folder, "");
  // Both folders are recorded, the executable's first, even though neither was accepted.
  ASSERT_EQ(search.searched.size(), 2u);
  EXPECT_EQ(search.searched[0], Normal(root.path() / "bin"));
  EXPECT_EQ(search.searched[1], Normal(installed));
  const std::string text = MissingProgramDataText(search);
  for (const std::string& folder : search.searched) EXPECT_NE(text.find(folder), std::string::npos) << text;

  const ProgramDataSearch unknown = FindProgramData("");
  EXPECT_EQ(unknown.folder, "");
  EXPECT_NE(MissingProgramDataText(unknown).find("unknown"), std::string::npos);
}

}  // namespace
}  // namespace mv
