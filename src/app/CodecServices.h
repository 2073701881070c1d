#pragma once
#include "core/AnalysisServices.h"

namespace mv {

// Puts the derivation step into the analysis services and makes the media framework answer the
// codec checks.
void InstallCodecServices(AnalysisServices& services);

}  // namespace mv
