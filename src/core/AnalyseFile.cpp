#include <memory>
#include <new>
#include <string>

#include "core/Analysis.h"
#include "core/AnalysisServices.h"
#include "core/CurrentRecord.h"
#include "core/TextField.h"
#include "settings/LangTexts.h"
#include "settings/Settings.h"
#include "settings/TextFormat.h"
#include "sys/MessageService.h"

namespace mv {
namespace {

constexpr uint16_t kMpegLayer3Tag = 0x55;

bool IsDumpPath(const std::string& path8) {
  return path8.find(".head") != std::string::npos || path8.find(".hdr") != std::string::npos;
}

int RunReader(uint8_t type, const sys::WidePath& path) {
  if (type == kContainerMatroska) return 1;  // no reader of its own: only the playback test speaks for it
  const ContainerReader reader = type < Services().readers.size() ? Services().readers[type] : nullptr;
  if (!reader) {
    SetErrorText("This build has no reader for " + std::string(GetText(CurrentRecord().containerName)) + " files");
    return 1;
  }
  return reader(path);
}

int ReadContainer(uint8_t type, const sys::WidePath& path) {
  const int result = RunReader(type, path);
  // Whatever the framework said about it, a file typed MP3 is MPEG layer 3 audio.
  if (type == kContainerMp3) CurrentRecord().audio[0].formatTag = kMpegLayer3Tag;
  return result;
}

// Unless silent, the playback test runs for a file whose video, or first audio stream, is not known
// to be supported; with fast analyse the flags are marked "not tested" instead.
void RunPlaybackTest(const sys::WidePath& path, const std::string& path8) {
  MovieInfo& info = CurrentRecord();
  if (!(info.videoSupported == 0 || (info.audio[0].supported == 0 && info.audio[0].codecName[0] != '\0')))
    return;
  if (CheckBoxes().ChFastScan) {
    if (info.videoSupported == 0) info.videoSupported = 2;
    if (info.audio[0].supported == 0) info.audio[0].supported = 2;
  } else if (!IsDumpPath(path8) && Services().testPlayback) {
    Services().testPlayback(path, false);
  }
}

sys::WidePath RowCaption(const sys::WidePath& path) {
  if (!AppSettings().ChHidePath) return path;
  const size_t slash = path.find_last_of(u'/');
  return slash == sys::WidePath::npos ? path : path.substr(slash + 1);
}

}  // namespace

int ChooseRowIcon(const MovieInfo& info, bool fastScanChecked) {
  if (info.audioOnly != 0 && info.audio[0].supported == 1) return 4;
  if (info.audioOnly == 0 && info.videoSupported == 1 && (info.audioCount == 0 || info.audio[0].supported == 1))
    return 5;
  if (fastScanChecked) return -1;
  if (info.videoSupported == 1) return 3;
  if (info.audio[0].supported == 1) return 2;
  return 0;
}

int AnalyseFile(const sys::WidePath& path, bool saveHeader) {
  std::unique_ptr<MovieInfo> record(new (std::nothrow) MovieInfo{});
  if (!record) {
    sys::ShowMessage(LangText(0));
    return kNoMemory;
  }
  SetCurrentRecord(record.get());
  const std::string path8 = sys::ToNative(path);

  const uint8_t type = SniffContainer(path, saveHeader);
  if (type == kContainerUnknown) {
    SetCurrentRecord(nullptr);
    if (AppSettings().ChSilent) return kNotRecognised;
    const auto answer = sys::ShowMessage(FormatText(LangText(1), {ErrorText(), path8}),
                                         sys::MessageButtons::OkCancel, sys::MessageIcon::Warning);
    if (answer == sys::MessageAnswer::Cancel) TurnSilentModeOn();
    return kNotRecognised;
  }

  SetErrorText(LangText(2));
  if (ReadContainer(type, path) != 0 && !AppSettings().ChSilent)
    sys::ShowMessage(FormatText(LangText(1), {ErrorText(), path8}));

  if (Services().deriveValues) Services().deriveValues();
  RunPlaybackTest(path, path8);

  const int icon = ChooseRowIcon(*record, CheckBoxes().ChFastScan);
  if (Services().addRow) CurrentRow() = Services().addRow(RowCaption(path), std::move(record), icon);
  SetCurrentRecord(nullptr);
  return kRowAdded;
}

}  // namespace mv
