#pragma once
// The quality rating's thresholds as the user set them: the "Quality" section of morvelin.ini in the
// user's configuration folder, keys <Part>Perc, <Part>Min and <Part>Max for the parts VideoFramerate,
// VideoWidth, VideoBitrate, AudioBitrate and AudioFreq. Read once when a run starts.
#include <string>

#include "core/QualityThresholds.h"

namespace mv {

// The thresholds of the ini file at path; the built-in value for each key it lacks (for all of them
// when it cannot be read). Each value is kept to its low 16 bits.
QualityThresholds ReadQualityThresholds(const std::string& iniPath);

// Those of morvelin.ini in the user's configuration folder.
QualityThresholds UserQualityThresholds();

}  // namespace mv
