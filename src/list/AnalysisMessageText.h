#pragma once
// The words of an analysis' message in the language of the moment.
#include <string>

#include "core/Analysis.h"

namespace mv {

// The message's text; a file's error framed by the language's "file error" text with the file's path.
std::string AnalysisMessageText(const AnalysisMessage& message);

}  // namespace mv
