/*
 * Keeps the single extension list in a function-local static, shared by every caller.
 */
#include "codecdb/ExtensionList.h"

namespace mv {

std::string& ExtensionList() {
  static std::string list;
  return list;
}

}  // namespace mv
