#include "app/RunModes.h"

namespace mv {

// The data folder of the source tree this program was built from; an installed layout would name
// <prefix>/share/morvelin here.
const char* ProgramDataFolder() { return MORVELIN_DATA_DIR; }

}  // namespace mv
