#pragma once
// The user-visible texts of the chosen language, by index (0..149).
#include <array>
#include <string>

#include "text/TextId.h"

namespace mv {

inline constexpr int kLangTextCount = 150;

std::array<std::string, kLangTextCount>& LangTexts();
// Text n, or an empty text for an index outside the table.
const std::string& LangText(int n);
inline const std::string& LangText(TextId id) { return LangText(static_cast<int>(id)); }

}  // namespace mv
