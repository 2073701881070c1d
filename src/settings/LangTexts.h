#pragma once
// The user-visible texts of the chosen language, by index (0..149).
#include <array>
#include <string>

namespace mv {

inline constexpr int kLangTextCount = 150;

std::array<std::string, kLangTextCount>& LangTexts();
// Text n, or an empty text for an index outside the table.
const std::string& LangText(int n);

}  // namespace mv
