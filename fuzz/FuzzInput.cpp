#include "FuzzInput.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/ReadContainerFile.h"
#include "core/MovieInfo.h"
#include "readers/ContainerTable.h"
#include "settings/LangTexts.h"
#include "settings/LanguageFile.h"
#include "settings/MessageText.h"
#include "settings/Settings.h"
#include "sys/MessageService.h"

namespace mv::fuzz {
namespace {

class SilentMessages final : public sys::MessageService {
 public:
  sys::MessageAnswer Show(const std::string&, sys::MessageButtons, sys::MessageIcon, const std::string&) override {
    return sys::MessageAnswer::Ok;
  }
};

// A fresh temporary folder, removed with its contents when the process ends.
struct OwnFolder {
  OwnFolder() : path((std::filesystem::temp_directory_path() / "morvelin-fuzz-XXXXXX").string()) {
    if (!::mkdtemp(path.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
  }
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& WorkFolder() {
  static const OwnFolder folder;
  return folder.path;
}

std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = WorkFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void PrepareAnalysis() {
  static SilentMessages silent;
  sys::SetMessageService(&silent);
  AppSettings().ChSilent = 0;
  // The shipped English texts, so that messages are formatted with their real placeholders.
  static const bool textsLoaded = [] {
    static std::array<std::string, kColumnNameCount> columnNames;
    return ReadLanguageFile(MORVELIN_DATA_DIR, "English", {LangTexts(), columnNames});
  }();
  if (!textsLoaded) {
    std::fprintf(stderr, "cannot read %s/lang/English.txt\n", MORVELIN_DATA_DIR);
    std::abort();
  }
}

void RunReader(ContainerReader reader, const uint8_t* data, size_t size) {
  const std::string path = WriteInput(data, size);
  PrepareAnalysis();
  MovieInfo record{};
  // Opened as an analysis opens it, so that the reader gets the windows an analysis gives it (an
  // input longer than the head window has its tail read with the head where the container's reader
  // looks at the end).
  const ReaderRun run = ReadContainerFile(reader, sys::FromNative(path), record, nullptr, Containers());
  // Every message must format without fault.
  for (const ReaderMessage& note : run.result.notes) MessageText(note);
  const std::string reason = MessageText(run.result.reason);
  // A reader of its own neither lacks a reader nor asks the framework, and never fails without a reason.
  const ReadFailure failure = run.result.failure;
  if (failure == ReadFailure::kNoReader || failure == ReadFailure::kFrameworkFailed ||
      (failure != ReadFailure::kNone && reason.empty())) {
    std::fprintf(stderr, "reader answered \"%s\" with the reason \"%s\"\n", ReadFailureName(failure), reason.c_str());
    std::abort();
  }
}

}  // namespace mv::fuzz
