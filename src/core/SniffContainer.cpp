#include <ctime>
#include <string>

#include "core/Analysis.h"
#include "text/TextField.h"

namespace mv {
namespace {

// Type detection looks at the first bytes only; a worker that takes longer is stuck.
constexpr std::chrono::milliseconds kIdentifyTimeout{5000};

void StoreDate(MovieInfo& info, std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  SetText(info.fileDate, text);
}

}  // namespace

const ContainerDescriptor* FrameworkContainer(ContainerTable containers) {
  for (const ContainerDescriptor& c : containers)
    if (c.recognisedByFramework) return &c;
  return nullptr;
}

SniffResult SniffContainer(const sys::WidePath& path, MediaSource& source, MovieInfo& info,
                           const AnalysisServices& services, bool typeOnly) {
  info.containerType = kContainerUnknown;
  const uint64_t size = source.Size();
  info.fileSize = static_cast<uint32_t>(size);
  info.fileSize64 = size;
  // The whole size: a file of 4 GiB has 0 in the record's low 32 bits, yet is not empty.
  if (size == 0) return {nullptr, TextMessage::Of(TextId::kFileEmpty)};
  info.fileSizeKB = static_cast<uint32_t>(size >> 10);
  StoreDate(info, source.LastWriteTime());

  SniffResult found{ScanSignature(source.Head(), services.containers), {}};
  if (!found.container) {
    if (typeOnly && services.framework) {
      // Nothing is decoded: the framework names the type from the file's first bytes.
      found.identified = services.framework->Identify(path, kIdentifyTimeout);
      if (found.identified.ok)
        found.container = FrameworkContainer(services.containers);
      else
        found.reason = TextMessage::Literal(found.identified.error);
    } else if (!services.testPlayback) {
      found.reason = TextMessage::Literal("No known container signature, and this build has no playback probe");
    } else {
      std::string reason;
      found.playbackFailed = services.testPlayback(path, info, true, reason) != 0;
      found.reason = TextMessage::Literal(std::move(reason));
      // A file the framework recognises but cannot play (a decoder is missing) is still its to describe.
      if (!found.playbackFailed || services.framework) found.container = FrameworkContainer(services.containers);
    }
  }
  if (found.container) {
    info.containerType = found.container->code;
    SetText(info.containerName, found.container->name);
  }
  return found;
}

}  // namespace mv
