#pragma once
// A file opened for its analysis with the windows every analysis of it reads: the head and, when the
// head's signature names a container whose reader reads the file's end, the tail. Opening is the
// part of an analysis that waits on the disk (on a network share, milliseconds a read), so it can be
// done ahead, on threads of its own, while earlier files are analysed.
#include <string>

#include "core/ContainerReader.h"
#include "core/MediaSource.h"
#include "sys/File.h"

namespace mv {

struct OpenedMedia {
  sys::File file;
  std::string openFailure;  // the system's reason when the file could not be opened
  FileWindow head;
  FileWindow tail;
  ReadCount reads;  // the reads the windows took

  // A source over the file that serves its requests from the windows first.
  MediaSource Source() { return MediaSource(file, std::move(head), std::move(tail), reads); }
};

OpenedMedia OpenMedia(const sys::WidePath& path, ContainerTable containers);

}  // namespace mv
