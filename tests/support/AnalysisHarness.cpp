/*
 * Runs the program's analysis the way tests need it. The constructor copies the container table so
 * SetReader can swap readers for one test, Analyse and Scan collect each file's row and messages
 * into the harness, and the Said functions turn messages into strings without language texts, for
 * tests to compare.
 */
#include "support/AnalysisHarness.h"

#include "list/AnalysisMessageText.h"
#include "readers/ContainerTable.h"
#include "support/TestSupport.h"

namespace mv::test {

AnalysisHarness::AnalysisHarness() {
  const ContainerTable real = Containers();
  // A copy, so swapping readers here leaves the program's own table untouched.
  table_.assign(real.begin(), real.end());
  services.containers = table_;
}

void AnalysisHarness::SetReader(uint8_t code, ContainerReader reader) {
  // Every descriptor with this code gets the reader, should several share it.
  for (ContainerDescriptor& c : table_)
    if (c.code == code) c.reader = reader;
}

AnalyseResult AnalysisHarness::Analyse(const sys::WidePath& path, bool saveHeader) {
  FileAnalysis done = AnalyseFile(path, saveHeader, options, services);
  for (AnalysisMessage& m : done.messages) {
    // Only files analysed afterwards see options.silent, since this file's analysis has already
    // run.
    if (m.offersSilence && cancelOnQuestions) options.silent = true;
    messages.push_back(std::move(m));
  }
  // A file gets a row only when its analysis produced a record.
  if (done.record) rows.push_back({std::move(done.caption), std::move(done.record), done.icon, std::move(done.streams)});
  return done.result;
}

void AnalysisHarness::Scan(const std::filesystem::path& folder, bool recursive, const std::string& extensionList,
                           const std::function<void()>& beforeEachFile) {
  ScanFolder(
      Wide(folder), recursive, extensionList,
      [&](const sys::WidePath& file) {
        if (beforeEachFile) beforeEachFile();
        Analyse(file);
        return true;
      },
      [this](const sys::WidePath& unreadable, const std::string& reason) {
        unreadableFolders.push_back(sys::ToNative(unreadable) + ": " + reason);
      });
}

std::vector<std::string> AnalysisHarness::MessageTexts() const {
  std::vector<std::string> texts;
  for (const AnalysisMessage& m : messages) texts.push_back(AnalysisMessageText(m));
  return texts;
}

std::vector<std::string> AnalysisHarness::MessagesSaid() const {
  std::vector<std::string> said;
  for (const AnalysisMessage& m : messages) said.push_back(Said(m));
  return said;
}

std::string Said(const TextMessage& message) {
  // Literal words take precedence over an id and its arguments.
  if (!message.literal.empty()) return message.literal;
  std::string said = "#" + std::to_string(static_cast<int>(message.text));
  for (const std::string& arg : message.args) said += " " + arg;
  return said;
}

std::string Said(const AnalysisMessage& message) {
  return message.fileInError.empty() ? Said(message.text) : Said(message.text) + " in " + message.fileInError;
}

}  // namespace mv::test
