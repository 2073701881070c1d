/*
 * Analyses one media file into a list row: it opens the file, recognises the container from the
 * head, optionally writes a header dump, and runs the container's reader. It then derives values,
 * tests playback where support is unknown, and completes the stream list. A failure at opening or
 * recognition, or a framework file that neither plays nor lists a stream, goes through
 * notRecognised, which drops the record. Every message is gathered as data in out.messages, in the
 * order met, for the caller to show.
 */
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Analysis.h"
#include "core/DeriveValues.h"
#include "core/HeaderDump.h"
#include "core/ReadContainerFile.h"
#include "core/CompleteStreams.h"
#include "sys/File.h"
#include "text/TextField.h"

namespace mv {
namespace {

// Maps the reader's message icon onto the message box's; Information, and any value the switch
// does not list, become Information.
sys::MessageIcon BoxIcon(ReaderMessage::Icon icon) {
  switch (icon) {
    case ReaderMessage::Icon::Warning: return sys::MessageIcon::Warning;
    case ReaderMessage::Icon::Error: return sys::MessageIcon::Error;
    case ReaderMessage::Icon::Information: break;
  }
  return sys::MessageIcon::Information;
}

// What the reader made of the file, and what it read to get there, for the trace.
void TraceOutcome(const ReaderContext& context, const ReadResult& read) {
  // The byte and call counts come from the source's own tally; on failure the failure's name and
  // the reason's words come first. Only called with services.trace set, since context.trace is
  // dereferenced.
  const ReadCount reads = context.source.Count();
  if (read.ok())
    TraceRead(context, "read (%llu bytes in %llu calls)", static_cast<unsigned long long>(reads.bytes),
              static_cast<unsigned long long>(reads.calls));
  else
    TraceRead(context, "stopped: %s: %s (%llu bytes in %llu calls)", ReadFailureName(read.failure),
              context.trace->Words(read.reason).c_str(), static_cast<unsigned long long>(reads.bytes),
              static_cast<unsigned long long>(reads.calls));
}

// With no reader the record keeps only what the sniffer stored, and the failure's reason still
// reaches the user unless silent.
ReadResult RunReader(const ContainerDescriptor& container, ReaderContext& context, MovieInfo& info) {
  if (!container.reader) return ReadResult::Fail(ReadFailure::kNoReader, TextId::kHeadersIncomplete);  // the playback test alone speaks
  return container.reader(context, info);
}

// Unless silent, the playback test runs for a file whose video, or first audio stream, is not known
// to be supported; with fast analyse the flags are marked "not tested" instead.
void RunPlaybackTest(const sys::WidePath& path, bool headerDump, MovieInfo& info, const AnalysisOptions& options,
                     const AnalysisServices& services) {
  // Goes on only when video support is 0, or the first audio slot's support is 0 and it has a
  // codec name; a nameless audio slot does not count. Example: videoSupported 1,
  // audio[0].supported 0, codecName "" returns here.
  if (!(info.videoSupported == 0 || (info.audio[0].supported == 0 && info.audio[0].codecName[0] != '\0')))
    return;
  // 2 marks "not tested"; only flags still at 0 change, so a 1 stays.
  if (options.fastScan) {
    if (info.videoSupported == 0) info.videoSupported = 2;
    if (info.audio[0].supported == 0) info.audio[0].supported = 2;
  } else if (!headerDump && services.testPlayback) {
    std::string reason;
    services.testPlayback(path, info, false, reason);
  }
}

// A stream counts as found when any audio was counted, either dimension is nonzero, or a FourCC or
// codec name was read.
bool ListsAStream(const MovieInfo& info) {
  return info.audioCount != 0 || info.width != 0 || info.height != 0 || info.videoFourCC[0] != '\0' ||
         info.videoCodecName[0] != '\0';
}

// With hidePath, the caption is the text after the last '/': "/a/b.avi" gives "b.avi"; a path
// without a slash is kept whole.
sys::WidePath RowCaption(const sys::WidePath& path, bool hidePath) {
  if (!hidePath) return path;
  const size_t slash = path.find_last_of(u'/');
  return slash == sys::WidePath::npos ? path : path.substr(slash + 1);
}

}  // namespace

// 4: audio-only with supported audio; 5: video supported and no audio, or first audio supported;
// with fast scan nothing else gets an icon (-1); then 3 for supported video alone, 2 for supported
// audio, 0 for none. Example: videoSupported 1, audioCount 1, audio[0].supported 2 gives 3, or -1
// with fast scan.
int ChooseRowIcon(const MovieInfo& info, bool fastScanChecked) {
  if (info.audioOnly != 0 && info.audio[0].supported == 1) return 4;
  if (info.audioOnly == 0 && info.videoSupported == 1 && (info.audioCount == 0 || info.audio[0].supported == 1))
    return 5;
  if (fastScanChecked) return -1;
  if (info.videoSupported == 1) return 3;
  if (info.audio[0].supported == 1) return 2;
  return 0;
}

FileAnalysis AnalyseFile(const sys::WidePath& path, bool saveHeader, const AnalysisOptions& options,
                         const AnalysisServices& services) {
  // Opens the file with the same container table the analysis then uses.
  return AnalyseFile(path, OpenMedia(path, services.containers), saveHeader, options, services);
}

FileAnalysis AnalyseFile(const sys::WidePath& path, OpenedMedia&& opened, bool saveHeader,
                         const AnalysisOptions& options, const AnalysisServices& services) {
  FileAnalysis out;
  // The allocation does not throw, so a lack of memory becomes kNoMemory with a message shown even
  // in silent mode.
  out.record.reset(new (std::nothrow) MovieInfo{});
  if (!out.record) {
    out.result = kNoMemory;
    out.messages.push_back({TextMessage::Of(TextId::kNoMemory), {}, sys::MessageIcon::None, false});
    return out;
  }
  MovieInfo& info = *out.record;
  const std::string path8 = sys::ToNative(path);
  // When the path is itself a dump, no new dump is written and the playback and decoder checks are
  // skipped.
  const bool headerDump = IsHeaderDumpPath(path8);
  // Drops the record, so no row is added, and moves out away; a caller must return its result at
  // once. The warning offers silence with Cancel.
  const auto notRecognised = [&](const TextMessage& reason) {
    if (services.trace) services.trace->Line(path8, "not recognised: " + services.trace->Words(reason));
    out.record.reset();
    out.result = kNotRecognised;
    if (!options.silent)
      out.messages.push_back({reason, path8, sys::MessageIcon::Warning, true});
    return std::move(out);
  };

  if (!opened.file.IsOpen()) return notRecognised(TextMessage::Literal(opened.openFailure));
  MediaSource source = opened.Source();
  const SniffResult sniffed = SniffContainer(path, source, info, services, options.fastScan);
  // The dump is written whether or not the container was recognised: it is how such files are studied.
  if (saveHeader && !headerDump) {
    // A container without its own span, or no container at all, dumps kDefaultHeaderDumpSpan
    // bytes.
    const uint32_t span = sniffed.container && sniffed.container->headerDumpSpan ? sniffed.container->headerDumpSpan
                                                                                 : kDefaultHeaderDumpSpan;
    // A failed dump is reported even in silent mode and does not stop the analysis.
    if (auto failure = WriteHeaderDump(source, path8, span)) out.messages.push_back({*failure, {}, sys::MessageIcon::None, false});
  }
  if (!sniffed.container) return notRecognised(sniffed.reason);
  const ContainerDescriptor& container = *sniffed.container;

  ReaderContext context{path, path8, source, headerDump, services.framework, services.trace, container.name,
                        sniffed.identified.ok ? &sniffed.identified : nullptr};
  const ReadResult read = RunReader(container, context, info);
  if (services.trace) TraceOutcome(context, read);
  // Unplayable, and the detector found nothing it could name either: not a media file after all.
  if (sniffed.playbackFailed && !ListsAStream(info)) return notRecognised(sniffed.reason);
  for (const ReaderMessage& note : read.notes)
    if (!options.silent || note.evenWhenSilent) out.messages.push_back({note, {}, BoxIcon(note.icon), false});
  // A failed read still gives a row from what the reader found; only its reason is reported.
  if (!read.ok() && !options.silent)
    out.messages.push_back({read.reason, path8, sys::MessageIcon::None, false});

  // Runs before the playback test and the icon choice, which read the record's supported flags and
  // first audio codec name.
  DeriveValues(info, services.codecChecks, services.quality, container.videoScoreDivisor);
  // When the sniffer's playback attempt already failed, the test is not repeated.
  if (!sniffed.playbackFailed) RunPlaybackTest(path, headerDump, info, options, services);
  // Streams are completed from the finished record, then checked against the decoders only in a
  // full analysis of a real file.
  CompleteStreams(info, context.streams);
  if (!options.fastScan && !headerDump && services.checkStreamDecoders) services.checkStreamDecoders(context.streams);
  out.streams = std::make_unique<StreamList>(std::move(context.streams));

  out.result = kRowAdded;
  out.icon = ChooseRowIcon(info, options.fastScan);
  out.caption = RowCaption(path, options.hidePath);
  return out;
}

}  // namespace mv
