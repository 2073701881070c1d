#pragma once
#include "core/AnalysisServices.h"

namespace mv {

// Puts the derivation step into the analysis services and lets GStreamer answer the codec checks and
// the codec inventory, leaving out what the user disabled on the codecs page (in the checks and in the
// playback test alike). GStreamer itself starts only when a check or the inventory is first asked.
void InstallCodecServices(AnalysisServices& services);

}  // namespace mv
