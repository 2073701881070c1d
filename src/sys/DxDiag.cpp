/*
 * Keeps the installed provider in one file-level pointer that the caller owns, replaced by
 * SetDxDiagProvider.
 */
#include "sys/DxDiag.h"

namespace mv::sys {
namespace {
DxDiagProvider* current = nullptr;
}  // namespace

DxDiagProvider* CurrentDxDiagProvider() { return current; }

void SetDxDiagProvider(DxDiagProvider* provider) { current = provider; }

}  // namespace mv::sys
