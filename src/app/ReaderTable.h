#pragma once
#include "core/AnalysisServices.h"

namespace mv {

// Puts the container readers of this build into the analysis services.
void InstallReaders(AnalysisServices& services);

}  // namespace mv
