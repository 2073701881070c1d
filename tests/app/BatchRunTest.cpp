#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
#include "support/DeepChain.h"
#include "support/TestSupport.h"

namespace mv {
namespace {

using test::CrlfLines;
using test::ProgramRun;
using test::RunInFolder;

TEST(BatchRun, AnalysesTheSampleFolderWritesTheExportAndEndsWithoutADisplay) {
  test::TempDir cwd, config;
  const std::string samples = std::string(MORVELIN_DATA_DIR) + "/samples";
  const ProgramRun run = RunInFolder(cwd.path(), config.path(), {samples, "/e"});
  EXPECT_EQ(run.exitStatus, 255) << run.errors;  // -1: ended by the switch
  const auto lines = CrlfLines(cwd.path() / "morvelin-list.csv");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 20), "File;Container;Date;");
  bool avi = false;
  for (const std::string& line : lines) avi |= line.rfind(samples + "/clip-xvid-mp3.avi;AVI;", 0) == 0;
  EXPECT_TRUE(avi) << lines.size() << " lines";
  // The first start of this user made the settings key with the program's folder: in the build tree
  // the data lies beside the executable.
  std::ifstream settings(config.path() / "morvelin" / "registry.txt");
  const std::string stored((std::istreambuf_iterator<char>(settings)), {});
  const std::string programFolder = std::filesystem::path(MORVELIN_BINARY).parent_path().lexically_normal().string();
  EXPECT_NE(stored.find("[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n@=sz:\"" + programFolder + "\""), std::string::npos)
      << stored;
}

TEST(BatchRun, ADamagedSettingsFileIsSetAsideAndTheRunGoesOn) {
  test::TempDir cwd, config, media;
  config.Write("morvelin/registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Morvelin]\n\xff garbage\n");
  const ProgramRun run = RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"});
  EXPECT_EQ(run.exitStatus, 255);
  EXPECT_NE(run.errors.find("damaged"), std::string::npos) << run.errors;
  EXPECT_EQ(CrlfLines(cwd.path() / "morvelin-list.csv").size(), 1u);  // an empty folder: the header alone
  size_t aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(config.path() / "morvelin"))
    aside += e.path().filename().string().rfind("registry.txt.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1u);
}

TEST(BatchRun, AFileThatCrashesTheMediaFrameworkCostsAtMostItsOwnRow) {
  test::TempDir cwd, config, media;
  const std::filesystem::path samples = std::string(MORVELIN_DATA_DIR) + "/samples";
  std::vector<std::string> good;
  for (const auto& e : std::filesystem::directory_iterator(samples)) {
    if (e.path().extension() == ".md") continue;
    std::filesystem::copy_file(e.path(), media.path() / e.path().filename());
    good.push_back((media.path() / e.path().filename()).string());
  }
  // Its RealMedia signature brings it to the own reader, whose header walk finds no codec it knows of:
  // the playback test is asked about it, and GStreamer's RealMedia demuxer dies on SIGSEGV on it.
  // Files after it in the folder's order (tone.mp3) are then answered by a fresh framework worker.
  const std::string hostile = (media.path() / "realmedia-mutated-1.rm").string();
  std::filesystem::copy_file(test::FixturePath("hostile/realmedia-mutated-1.rm"), hostile);

  const ProgramRun run = RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"});
  EXPECT_EQ(run.exitStatus, 255) << run.errors;
  const auto lines = CrlfLines(cwd.path() / "morvelin-list.csv");
  auto row = [&lines](const std::string& file) {
    for (const std::string& line : lines)
      if (line.rfind(file + ";", 0) == 0) return line;
    return std::string();
  };
  for (const std::string& file : good) EXPECT_NE(row(file), "") << file;
  const std::string tone = row(media.path() / "tone.mp3");
  EXPECT_NE(tone.find(";MP3;"), std::string::npos) << tone;
  EXPECT_NE(tone.find(";44100;"), std::string::npos) << "the detector's sample rate: " << tone;
  EXPECT_LE(lines.size(), good.size() + 2);  // the header, the good files and the crashing file's row
  const std::string crashed = row(hostile);
  EXPECT_TRUE(crashed.empty() || crashed.find(";RMF;") != std::string::npos) << crashed;
}

// A run that wrote no export ends with 1, names what failed and why, and leaves the earlier export
// (and nothing else) in the folder: -1 stays the sign of an export written.
TEST(BatchRun, AnExportNotWrittenEndsWithOneAndKeepsTheEarlierExport) {
  struct Case {
    const char* what;
    std::string path;       // below the media folder
    std::string said;       // on standard error
    bool readOnlyFolder;    // the current folder cannot take a new file
  } cases[] = {
      {"a missing path", "missing", "not analysed: MEDIA/missing: No such file or directory", false},
      {"an unreadable folder", "locked", "not analysed: MEDIA/locked: Permission denied", false},
      {"a read-only current folder", "", "cannot write the export file \"morvelin-list.csv\" in the current folder: Permission denied", true},
  };
  for (const Case& c : cases) {
    test::TempDir cwd, config, media;
    media.Write("locked/a.avi", "RIFF");
    std::filesystem::permissions(media.path() / "locked", std::filesystem::perms::none);
    cwd.Write("morvelin-list.csv", "earlier\r\n");
    if (c.readOnlyFolder) std::filesystem::permissions(cwd.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string path = c.path.empty() ? media.path().string() : (media.path() / c.path).string();
    test::ProgramRunOptions options;
    options.filePermissionsEnforced = true;
    const ProgramRun run = RunInFolder(cwd.path(), config.path(), {path, "/e"}, options);
    std::filesystem::permissions(cwd.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(media.path() / "locked", std::filesystem::perms::owner_all);
    if (run.exitStatus == test::kCannotEnforcePermissions) GTEST_SKIP() << "file modes cannot be enforced on root here";
    std::string said = c.said;
    if (const size_t at = said.find("MEDIA"); at != std::string::npos) said.replace(at, 5, media.path().string());
    EXPECT_EQ(run.exitStatus, 1) << c.what << "\n" << run.errors;
    EXPECT_NE(run.errors.find(said), std::string::npos) << c.what << "\n" << run.errors;
    EXPECT_EQ(CrlfLines(cwd.path() / "morvelin-list.csv"), std::vector<std::string>{"earlier"}) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd.path()), {}), 1) << c.what;
  }
  // A folder in the file's place cannot be replaced by the export.
  test::TempDir cwd, config, media;
  std::filesystem::create_directory(cwd.path() / "morvelin-list.csv");
  const ProgramRun run = RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.errors.find("cannot write the export file"), std::string::npos) << run.errors;
  EXPECT_TRUE(std::filesystem::is_directory(cwd.path() / "morvelin-list.csv"));
}

// A folder deeper than a path can name is exported like any other, and so is the file at its bottom;
// the options for scripts take them too.
TEST(BatchRun, APathLongerThanPathMaxIsAnalysed) {
  test::TempDir cwd, config, media;
  const test::DeepChain chain(media.path(), 25);
  ASSERT_GT(chain.File().size(), size_t(PATH_MAX));
  for (const std::string& path : {chain.Folder(), chain.File()}) {
    const ProgramRun run = RunInFolder(cwd.path(), config.path(), {path, "/e"});
    EXPECT_EQ(run.exitStatus, 255) << run.errors;
    const auto lines = CrlfLines(cwd.path() / "morvelin-list.csv");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind(chain.File() + ";AVI;", 0), 0u) << lines[1].substr(0, 40);
    const ProgramRun script = RunInFolder(cwd.path(), config.path(), {"--csv", "--fast", path});
    EXPECT_EQ(script.exitStatus, 0) << script.errors;
    EXPECT_EQ(script.output.find("\r\n" + chain.File() + ";AVI;"), script.output.find("\r\n")) << script.output.substr(0, 80);
  }
}

TEST(BatchRun, SlashUAloneEndsWithoutAWindow) {
  test::TempDir cwd, config;
  const ProgramRun removal = RunInFolder(cwd.path(), config.path(), {"/u"});
  EXPECT_EQ(removal.exitStatus, 255) << removal.errors;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
}  // namespace mv
