/*
 * Runs one reader over one file as an analysis would: OpenMedia reads the windows, and the source
 * feeds the reader from them.
 */
#include "core/ReadContainerFile.h"

#include "core/HeaderDump.h"
#include "core/OpenedMedia.h"

namespace mv {

ReaderRun ReadContainerFile(ContainerReader reader, const sys::WidePath& path, MovieInfo& info,
                            sys::MediaFramework* framework, ContainerTable containers) {
  OpenedMedia opened = OpenMedia(path, containers);
  if (!opened.file.IsOpen()) return {ReadResult::Fail(ReadFailure::kUnreadable, opened.openFailure), {}};
  MediaSource source = opened.Source();
  const std::string path8 = sys::ToNative(path);
  ReaderContext context{path, path8, source, IsHeaderDumpPath(path8), framework};
  // The read count and the streams are taken only after the reader returns, so they hold all it
  // did.
  ReaderRun run{reader(context, info), {}};
  run.reads = source.Count();
  run.streams = std::move(context.streams);
  return run;
}

}  // namespace mv
