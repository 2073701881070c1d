#pragma once
// The reader of DV files: a bare stream of DIF blocks (IEC 61834, SMPTE 314M and 370M), as cameras
// and capture programs write them.
#include "core/ContainerReader.h"

namespace mv {

// Fills the record from the first frame's header, VAUX and AAUX packs: the coding, picture size, frame
// rate, aspect and the audio pairs; the length follows from the file's size, as every frame of a
// coding has the same size. Codes: 0 done; -1 the file does not start with a DIF header block.
ReadResult GetDvInfo(ReaderContext& context, MovieInfo& info);

}  // namespace mv
