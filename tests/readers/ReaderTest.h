#pragma once
// Common ground of the container reader tests: a fresh current record, the reader texts, captured
// messages and a folder for the files the tests build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "core/MovieInfo.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"

namespace mv::test {

// The parts one after another.
inline std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts) {
  Bytes b;
  for (const auto& p : parts) b.append(p);
  return b.data();
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    SetCurrentRecord(&info);
    LangTexts()[2] = "generic reason";
    LangTexts()[7] = "cannot open the file";
    LangTexts()[12] = "unknown stream type %s in %s";
    LangTexts()[13] = "cannot read the end of the file";
  }
  void TearDown() override { ResetGlobalState(); }

  // Writes bytes to a new file, clears the record and runs reader on the file. (A new name each
  // time: rewriting one file makes some file systems flush it to disk.)
  int RunOn(ContainerReader reader, const std::vector<uint8_t>& bytes) {
    return RunOnPath(reader, dir.Write("media" + std::to_string(++filesWritten) + ".bin", bytes));
  }
  int RunOnPath(ContainerReader reader, const std::filesystem::path& path) {
    info = MovieInfo{};
    SetErrorText(LangText(2));
    return reader(Wide(path));
  }

  // An empty file and a missing one: status -1 with language text 7.
  void ExpectUnreadableFilesFail(ContainerReader reader) {
    EXPECT_EQ(RunOn(reader, {}), -1);
    EXPECT_EQ(std::string(ErrorText()), LangText(7));
    EXPECT_EQ(RunOnPath(reader, dir.path() / "missing"), -1);
    EXPECT_EQ(std::string(ErrorText()), LangText(7));
  }

  MovieInfo info{};
  TempDir dir;
  int filesWritten = 0;
  CapturedMessages messages;
};

}  // namespace mv::test
