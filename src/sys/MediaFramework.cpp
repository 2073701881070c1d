/*
 * Keeps the installed framework in one file-level pointer that the caller owns, replaced by
 * SetMediaFramework.
 */
#include "sys/MediaFramework.h"

namespace mv::sys {
namespace {
MediaFramework* current = nullptr;
}  // namespace

MediaFramework* CurrentMediaFramework() { return current; }

void SetMediaFramework(MediaFramework* framework) { current = framework; }

}  // namespace mv::sys
