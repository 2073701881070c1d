/*
 * Holds the language texts in one process-wide table that callers fill in place and read by index.
 */
#include "settings/LangTexts.h"

namespace mv {
namespace {
std::array<std::string, kLangTextCount> texts;
const std::string empty;
}  // namespace

std::array<std::string, kLangTextCount>& LangTexts() { return texts; }

const std::string& LangText(int n) { return n >= 0 && n < kLangTextCount ? texts[n] : empty; }

}  // namespace mv
