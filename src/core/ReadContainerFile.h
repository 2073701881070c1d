#pragma once
// One reader on one file, outside the analysis flow: for tools, benchmarks, fuzzers and tests that
// look at a single reader.
#include <string>

#include "core/ContainerReader.h"

namespace mv {

struct ReaderRun {
  ReadResult result;
  ReadCount reads;  // what the reader read from the file, the head window included
  StreamList streams;  // the streams, tags and chapters the reader listed, as it left them
};

// Opens path and runs reader on it into info. A file that cannot be opened fails as unreadable, with
// the system's reason. With a table of containers the file is opened as an analysis opens it: the
// tail window is read with the head when the head's signature names a container that reads its end.
ReaderRun ReadContainerFile(ContainerReader reader, const sys::WidePath& path, MovieInfo& info,
                            sys::MediaFramework* framework = nullptr, ContainerTable containers = {});

}  // namespace mv
