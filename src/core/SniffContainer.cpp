#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// What the framework's type detection is given of a file, as a key to its answer: the file's first
// bytes (as many as the head window holds, which is as many as the detection reads), its size and
// the extension of its name (the detection tries the types named by it first), as the detection
// takes it: what follows the name's last dot, as it is written. Empty when the detection would read
// more than the head: behind an ID3v2 tag it looks at the bytes after the tag.
std::string IdentifyKey(const sys::WidePath& path, const MediaSource& source) {
  const ByteView head = source.Head();
  if (head.Equals(0, "ID3")) return {};
  const std::string path8 = sys::ToNative(path);
  const size_t dot = path8.rfind('.'), slash = path8.rfind('/');
  const std::string extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path8.substr(dot + 1) : "";
  const size_t hash = std::hash<std::string_view>()(head.Text(0, head.size()));
  char key[64];
  std::snprintf(key, sizeof key, "%llx-%zx.", static_cast<unsigned long long>(source.Size()), hash);
  return key + extension;
}

// The framework's type detection of a file, from the answers kept when an earlier file gave it the
// same bytes: asking it means starting the framework, which costs more than reading hundreds of files.
sys::DiscoverResult Identify(const sys::WidePath& path, const MediaSource& source, const AnalysisServices& services) {
  const std::string key = services.identified ? IdentifyKey(path, source) : std::string();
  if (!key.empty())
    if (std::optional<sys::DiscoverResult> kept = services.identified->Find(key)) return std::move(*kept);
  sys::DiscoverResult identified = services.framework->Identify(path, kIdentifyTimeout);
  if (!key.empty()) services.identified->Keep(key, identified);
  return identified;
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
      found.identified = Identify(path, source, services);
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
