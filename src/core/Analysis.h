#pragma once
// The per-file flow: recognise the container, read its headers, derive the rest, test playback. One
// call with its inputs passed in and its record out; it keeps no state between calls, so files can be
// analysed on several threads at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ContainerReader.h"
#include "core/MovieInfo.h"
#include "core/StreamList.h"
#include "core/OpenedMedia.h"
#include "core/QualityThresholds.h"
#include "sys/CodecChecks.h"
#include "sys/IdentifyMemory.h"
#include "sys/MediaFramework.h"
#include "sys/MessageService.h"
#include "sys/WidePath.h"
#include "text/TextMessage.h"

namespace mv {

enum AnalyseResult { kRowAdded = 0, kNoMemory = 1, kNotRecognised = 2 };

// The settings the flow reads, as they stand when the file's analysis starts.
struct AnalysisOptions {
  bool silent = false;    // the messages that silent mode suppresses are left out
  bool fastScan = false;  // no playback test: unknown support is marked "not tested"
  bool hidePath = false;  // the row's caption is the file's name alone
};

// The playback test: 0 when the system plays the file, with the record's supported flags set (and,
// with nameCodecs, its codecs named from the decoders); otherwise nonzero with the reason.
using PlaybackTest =
    std::function<int(const sys::WidePath& path, MovieInfo& info, bool nameCodecs, std::string& reason)>;

// Asks, per stream, whether this machine decodes it, and fills each stream's playback.
using StreamDecoderCheck = std::function<void(StreamList& streams)>;

// What the flow calls out to; the program wires the real ones, tests their own.
struct AnalysisServices {
  ContainerTable containers;  // recognition, names and readers
  PlaybackTest testPlayback;  // may be empty: files without a signature are then not recognised
  sys::MediaFramework* framework = nullptr;  // for the readers of framework-only containers
  // The framework's type detections of earlier runs (fast analyse); may be null.
  sys::IdentifyMemory* identified = nullptr;
  ReadTraceSink* trace = nullptr;  // the readers' trace (--trace); null: off
  sys::CodecChecks* codecChecks = nullptr;  // which codecs have a decoder here; null: none has
  QualityThresholds quality;  // the quality rating's weights and ranges
  // Run with the playback test (not with fast analyse) once the streams are complete; may be empty:
  // the streams' playback then stays not asked.
  StreamDecoderCheck checkStreamDecoders;
};

// A message for the user, in the order the analysis met it, as data: the caller says it in the
// language of the moment (list/AnalysisMessageText.h).
struct AnalysisMessage {
  TextMessage text;
  // Set for a file's error: the file's path (UTF-8), and text is the reason that the language's
  // "file error" text frames with it. Empty for a message of its own.
  std::string fileInError;
  sys::MessageIcon icon = sys::MessageIcon::None;
  // Asked with OK and Cancel; Cancel turns silent mode on for the files that follow.
  bool offersSilence = false;
};

struct FileAnalysis {
  AnalyseResult result = kNotRecognised;
  std::unique_ptr<MovieInfo> record;  // the row's record; null without a row
  std::unique_ptr<StreamList> streams;  // every stream of the file, beside the record; null without a row
  int icon = -1;
  sys::WidePath caption;
  std::vector<AnalysisMessage> messages;
};

// Analyses one file. saveHeader asks for the header dump.
FileAnalysis AnalyseFile(const sys::WidePath& path, bool saveHeader, const AnalysisOptions& options,
                         const AnalysisServices& services);
// The same for a file opened ahead (OpenMedia with the services' containers).
FileAnalysis AnalyseFile(const sys::WidePath& path, OpenedMedia&& opened, bool saveHeader,
                         const AnalysisOptions& options, const AnalysisServices& services);

// What the sniffer found: the container (null: none) and, when none, why.
struct SniffResult {
  const ContainerDescriptor* container = nullptr;
  TextMessage reason;
  // The file has no signature and the framework could not play it (reason says why): the container
  // is the framework's row, and the file is the framework's only if its detector lists a stream.
  bool playbackFailed = false;
  // With fast analyse, what the framework's type detection said of a file without a signature.
  sys::DiscoverResult identified;
};

// Stores the file's size and date in info and recognises its container from the head. A file without
// a signature is the framework's: with typeOnly (fast analyse) when its type detection names a media
// type, else when the playback test plays it or the framework can describe it; the container table's
// framework row types it.
SniffResult SniffContainer(const sys::WidePath& path, MediaSource& source, MovieInfo& info,
                           const AnalysisServices& services, bool typeOnly = false);

// The container a file the framework plays is typed as: the table's first framework row.
const ContainerDescriptor* FrameworkContainer(ContainerTable containers);

// The container whose signature the head shows; null for none. head may be shorter than 128 bytes.
const ContainerDescriptor* ScanSignature(ByteView head, ContainerTable containers);

// The row's icon index for a finished record.
int ChooseRowIcon(const MovieInfo& info, bool fastScanChecked);

// Lists every file of folder whose extension is in extensionList, then (when recursive) its
// subfolders, depth first, handing each to visit; visit returns false to stop the scan. A folder is
// entered at most once per scan, however it is reached. A folder that cannot be listed (folder
// itself or one below it) is handed to unreadable with the system's reason, and the scan goes on.
using UnreadableFolder = std::function<void(const sys::WidePath& folder, const std::string& reason)>;
void ScanFolder(const sys::WidePath& folder, bool recursive, const std::string& extensionList,
                const std::function<bool(const sys::WidePath& file)>& visit, const UnreadableFolder& unreadable = {});

}  // namespace mv
