#include <ctime>
#include <string>

#include "core/AnalysisServices.h"
#include "core/Analysis.h"
#include "core/CurrentRecord.h"
#include "core/HeaderDump.h"
#include "core/TextField.h"
#include "settings/LangTexts.h"
#include "sys/File.h"

namespace mv {
namespace {

const char* ContainerName(uint8_t type) {
  switch (type) {
    case kContainerAvi: return "AVI";
    case kContainerMpeg: return "MPG";
    case kContainerOgg: return "OGG";
    case kContainerRealMedia: return "RMF";
    case kContainerDirectShow: return "DSH";
    case kContainerAsf: return "ASF";
    case kContainerMp3: return "MP3";
    case kContainerMatroska: return "MKV";
    case kContainerFlv: return "FLV";
    default: return "";
  }
}

void StoreDate(MovieInfo& info, std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  SetText(info.fileDate, text);
}

}  // namespace

uint8_t SniffContainer(const sys::WidePath& path, bool saveHeader) {
  MovieInfo& info = CurrentRecord();
  info.containerType = kContainerUnknown;

  sys::File file;
  std::string reason;
  if (!file.Open(path, &reason)) {
    SetErrorText(reason);
    return kContainerUnknown;
  }
  const uint64_t size = file.Size();
  info.fileSize = static_cast<uint32_t>(size);
  if (size == 0) {  // the whole size: a file of 4 GiB has 0 in the record's low 32 bits, yet is not empty
    SetErrorText(LangText(5));  // the file is empty
    return kContainerUnknown;
  }
  info.fileSizeKB = static_cast<uint32_t>(size >> 10);
  StoreDate(info, file.LastWriteTime());

  unsigned char head[128] = {};
  const size_t got = file.Read(head, sizeof head);
  uint8_t type = ScanSignature(head, got);

  if (type == kContainerUnknown) {
    const auto& testPlayback = Services().testPlayback;
    if (!testPlayback) {
      SetErrorText("No known container signature, and this build has no playback probe");
    } else if (testPlayback(path, true) == 0) {
      type = path.find(u".mp3") != sys::WidePath::npos ? kContainerMp3 : kContainerDirectShow;
    }
  }
  info.containerType = type;
  SetText(info.containerName, ContainerName(type));

  const std::string path8 = sys::ToNative(path);
  if (saveHeader && path8.find(".hdr") == std::string::npos) WriteHeaderDump(file, path8, type);
  return type;
}

}  // namespace mv
