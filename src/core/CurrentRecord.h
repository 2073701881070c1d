#pragma once
// The record being filled or formatted, and the reason text of the last failure. Process-wide: the
// analysis and the list formatting run on one thread, never overlapping.
#include <string_view>

#include "core/MovieInfo.h"

namespace mv {

MovieInfo& CurrentRecord();
void SetCurrentRecord(MovieInfo* record);
bool HasCurrentRecord();

// Makes a record current for as long as the scope lasts (a row's record while its texts are
// formatted), then brings back the one that was current before.
class CurrentRecordScope {
 public:
  explicit CurrentRecordScope(MovieInfo* record) : previous_(HasCurrentRecord() ? &CurrentRecord() : nullptr) {
    SetCurrentRecord(record);
  }
  ~CurrentRecordScope() { SetCurrentRecord(previous_); }
  CurrentRecordScope(const CurrentRecordScope&) = delete;
  CurrentRecordScope& operator=(const CurrentRecordScope&) = delete;

 private:
  MovieInfo* previous_;
};

inline constexpr size_t kErrorTextSize = 100;
const char* ErrorText();
void SetErrorText(std::string_view reason);  // cut to 99 bytes

// Back to the state at program start (tests).
void ResetAnalysisStateForTests();

}  // namespace mv
