#pragma once
// Common ground of the container reader tests: a fresh record, the reader texts and a folder for the
// files the tests build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/MovieInfo.h"
#include "core/ReadContainerFile.h"
#include "settings/LangTexts.h"
#include "support/TestSupport.h"
#include "settings/MessageText.h"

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
    test::SetLangText(TextId::kHeadersIncomplete, "generic reason");
    test::SetLangText(TextId::kCannotOpenFile, "cannot open the file");
    test::SetLangText(TextId::kUnknownOggStream, "unknown stream type %s in %s");
    test::SetLangText(TextId::kCannotReadOggEnd, "cannot read the end of the file");
  }
  void TearDown() override { ResetGlobalState(); }

  // Writes bytes to a new file, clears the record and runs reader on the file. (A new name each
  // time: rewriting one file makes some file systems flush it to disk.)
  ReadFailure RunOn(ContainerReader reader, const std::vector<uint8_t>& bytes) {
    return RunOnPath(reader, dir.Write("media" + std::to_string(++filesWritten) + ".bin", bytes));
  }
  ReadFailure RunOnPath(ContainerReader reader, const std::filesystem::path& path) {
    info = MovieInfo{};
    last = ReadContainerFile(reader, Wide(path), info);
    return last.result.failure;
  }

  // The reason of the last run, as the user would read it.
  std::string Reason() const { return MessageText(last.result.reason); }
  // The notes of the last run, as the user would read them.
  std::vector<std::string> Notes() const {
    std::vector<std::string> texts;
    for (const ReaderMessage& note : last.result.notes) texts.push_back(MessageText(note));
    return texts;
  }

  // An empty file: unreadable, with kCannotOpenFile.
  void ExpectEmptyFileFails(ContainerReader reader) {
    EXPECT_EQ(RunOn(reader, {}), ReadFailure::kUnreadable);
    EXPECT_EQ(Reason(), LangText(TextId::kCannotOpenFile));
  }

  MovieInfo info{};
  ReaderRun last;
  TempDir dir;
  int filesWritten = 0;
};

}  // namespace mv::test
