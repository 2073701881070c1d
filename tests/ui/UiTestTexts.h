#pragma once
// Language texts the list formats use, in a short form the tests can spell out.
#include "settings/LangTexts.h"
#include "ui/ColumnCatalogue.h"

namespace mv::test {

inline void SetListTexts() {
  LangTexts()[30] = "yes";
  LangTexts()[31] = "no";
  LangTexts()[32] = "%d kb/s";
  LangTexts()[33] = "%d fps";
  LangTexts()[34] = "%d.%03d fps";
  LangTexts()[46] = "B";
  LangTexts()[47] = "KB";
  LangTexts()[48] = "MB";
  LangTexts()[49] = "GB";
  LangTexts()[50] = "untested";
  for (ColumnType& type : ColumnCatalogue()) type.name = "name" + std::to_string(type.id);
}

}  // namespace mv::test
