#include "core/CurrentRecord.h"

#include "core/TextField.h"

namespace mv {
namespace {
MovieInfo* current = nullptr;
MovieInfo scratch{};  // stands in when no record is current, so a stray write lands somewhere harmless
char errorText[kErrorTextSize] = {};
}  // namespace

MovieInfo& CurrentRecord() { return current ? *current : scratch; }
void SetCurrentRecord(MovieInfo* record) { current = record; }
bool HasCurrentRecord() { return current != nullptr; }

const char* ErrorText() { return errorText; }
void SetErrorText(std::string_view reason) { SetText(errorText, reason); }

void ResetAnalysisStateForTests() {
  current = nullptr;
  scratch = MovieInfo{};
  errorText[0] = '\0';
}

}  // namespace mv
