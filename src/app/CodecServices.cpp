#include "app/CodecServices.h"

#include "core/DeriveValues.h"

namespace mv {

void InstallCodecServices(AnalysisServices& services) { services.deriveValues = &DeriveValues; }

}  // namespace mv
