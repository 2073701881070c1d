/*
 * Keeps the installed managers in one file-level pointer that the caller owns, replaced by
 * SetCodecManagers.
 */
#include "sys/CodecManagers.h"

namespace mv::sys {
namespace {
CodecManagers* current = nullptr;
}  // namespace

CodecManagers* CurrentCodecManagers() { return current; }

void SetCodecManagers(CodecManagers* managers) { current = managers; }

}  // namespace mv::sys
