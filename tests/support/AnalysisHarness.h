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

  // The texts of the messages so far, in the language of the moment.
  std::vector<std::string> MessageTexts() const;
  // The messages so far as data, without a language (see Said).
  std::vector<std::string> MessagesSaid() const;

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

// What a message says, as data: its literal words, or "#<text id>" and its arguments, each after a
// space ("#12 /m/a.avi"); a file's error adds " in <path>". Tests of the analysis compare these, so
// that they need no language texts.
std::string Said(const TextMessage& message);
inline std::string Said(TextId text, std::vector<std::string> args = {}) { return Said(TextMessage::Of(text, std::move(args))); }
std::string Said(const AnalysisMessage& message);

}  // namespace mv::test
