#pragma once
// The analysis as tests drive it: the program's container table with readers swapped where a test
// wants its own, the options the test sets, and the rows and messages of every file it analysed.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Analysis.h"

namespace mv::test {

class AnalysisHarness {
 public:
  struct Row {
    sys::WidePath caption;
    std::unique_ptr<MovieInfo> record;
    int icon = -1;
    std::unique_ptr<StreamList> streams;
  };

  AnalysisHarness();
  AnalysisHarness(const AnalysisHarness&) = delete;
  AnalysisHarness& operator=(const AnalysisHarness&) = delete;

  // Gives the container with this code another reader.
  void SetReader(uint8_t code, ContainerReader reader);

  // Analyses one file; its row (if any) and messages are kept. A message that offers silence turns
  // options.silent on when answer is Cancel, as the window does.
  AnalyseResult Analyse(const sys::WidePath& path, bool saveHeader = false);
  AnalyseResult Analyse(const std::filesystem::path& path, bool saveHeader = false) {
    return Analyse(sys::FromNative(path.native()), saveHeader);
  }
  // Every listed file of the folder, beforeEachFile running before each.
  void Scan(const std::filesystem::path& folder, bool recursive, const std::string& extensionList,
            const std::function<void()>& beforeEachFile = {});

  // The texts of the messages so far.
  std::vector<std::string> MessageTexts() const;

  AnalysisServices services;
  AnalysisOptions options;
  bool cancelOnQuestions = false;  // answer Cancel to questions that offer silence
  std::vector<Row> rows;
  std::vector<AnalysisMessage> messages;
  // The folders a scan could not list, each with the system's reason after ": ".
  std::vector<std::string> unreadableFolders;

 private:
  std::vector<ContainerDescriptor> table_;
};

}  // namespace mv::test
