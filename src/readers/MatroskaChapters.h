#pragma once
// Matroska's Chapters: the ChapterAtoms of the default edition (else the first), each with its start,
// end and first ChapString, hidden ones left out.
#include "core/ByteView.h"
#include "core/StreamList.h"

namespace mv {

// Adds the chapters of a Chapters element's body (whole, or as far as a window holds it) to list.
void ReadMatroskaChapters(ByteView chapters, StreamList& list);

}  // namespace mv
