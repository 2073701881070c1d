// What each reader reads of a file: the container its signature names, the bytes and read calls
// the reader spends (head window included), and the stream it describes. Compare a short and a much
// longer file of one format to see that the bytes do not grow with the length. The last columns
// count what the reader listed: streams, tags, chapters.
//
//   bench_read_counts <file>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/Analysis.h"
#include "core/MediaSource.h"
#include "core/ReadContainerFile.h"
#include "readers/ContainerTable.h"
#include "sys/WidePath.h"

int main(int argc, char** argv) {
  std::printf("%-28s %12s %-5s %9s %5s %6s %3s %6s %4s %4s %4s\n", "file", "size", "cont", "bytes", "calls", "secs", "ch", "rate",
              "strm", "tags", "chap");
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<uint8_t> head(mv::MediaSource::kHeadWindow);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::error_code error;
    const long long size = static_cast<long long>(std::filesystem::file_size(argv[i], error));
    const mv::ContainerDescriptor* container = mv::ScanSignature(mv::ByteView(head), mv::Containers());
    if (!container || !container->reader) {
      std::printf("%-28s %12lld no reader\n", argv[i], size);
      continue;
    }
    mv::MovieInfo info{};
    // Opened as the analysis opens it: with the tail window where the container reads its end.
    const mv::ReaderRun run =
        mv::ReadContainerFile(container->reader, mv::sys::FromNative(argv[i]), info, nullptr, mv::Containers());
    std::printf("%-28s %12lld %-5s %9llu %5llu %6u %3u %6u %4zu %4zu %4zu%s\n", argv[i], size, container->name,
                static_cast<unsigned long long>(run.reads.bytes), static_cast<unsigned long long>(run.reads.calls),
                info.duration, info.audio[0].channels, info.audio[0].sampleRate, run.streams.streams.size(),
                run.streams.tags.size(), run.streams.chapters.size(), run.result.ok() ? "" : " failed");
  }
}
