#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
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

TEST(BatchRun, AnExportThatCannotBeWrittenIsSaid) {
  test::TempDir cwd, config, media;
  std::filesystem::create_directory(cwd.path() / "morvelin-list.csv");  // a folder in the file's place
  const ProgramRun run = RunInFolder(cwd.path(), config.path(), {media.path().string(), "/e"});
  EXPECT_EQ(run.exitStatus, 255);
  EXPECT_NE(run.errors.find("cannot write the export file"), std::string::npos) << run.errors;
}

TEST(BatchRun, SlashUAloneEndsWithoutAWindow) {
  test::TempDir cwd, config;
  const ProgramRun removal = RunInFolder(cwd.path(), config.path(), {"/u"});
  EXPECT_EQ(removal.exitStatus, 255) << removal.errors;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
}  // namespace mv
