#pragma once
// A hand-built stream list rich in what the stream outputs write: an HDR video turned by 90 degrees,
// three audio streams with languages (one whose decoder is missing, with its package), two subtitles
// (one forced, with a title holding a comma, a quote and a line break), chapters and tags.
#include <memory>

#include "core/StreamList.h"

namespace mv::test {

std::unique_ptr<StreamList> RichStreams();

}  // namespace mv::test
