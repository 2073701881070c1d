/*
 * Opens the file and reads its head, at most kHeadWindow bytes from offset 0. A container found by
 * the head's signature may add a tail window that runs to the file's end. A failed open returns at
 * once, with the reason and no window.
 */
#include "core/OpenedMedia.h"

#include <algorithm>

#include "core/Analysis.h"

namespace mv {

OpenedMedia OpenMedia(const sys::WidePath& path, ContainerTable containers) {
  OpenedMedia opened;
  if (!opened.file.Open(path, &opened.openFailure)) return opened;
  const uint64_t size = opened.file.Size();
  opened.head = ReadFileWindow(opened.file, 0, static_cast<size_t>(std::min<uint64_t>(size, MediaSource::kHeadWindow)), opened.reads);
  const ContainerDescriptor* container = ScanSignature(opened.head.View(), containers);
  const uint64_t headEnd = opened.head.size;
  // A container without a readsEnd test takes its tail whenever the file reaches past the head.
  if (container && container->tailWindow && size > headEnd && (!container->readsEnd || container->readsEnd(opened.head.View()))) {
    // From where the head ends when the two windows meet, so no byte is read twice.
    const uint64_t start = std::max(headEnd, size > container->tailWindow ? size - container->tailWindow : 0);
    opened.tail = ReadFileWindow(opened.file, start, static_cast<size_t>(size - start), opened.reads);
  }
  return opened;
}

}  // namespace mv
