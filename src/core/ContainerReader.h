#pragma once
// The interface between the analysis and the container readers: what a reader is handed, its
// signature, and the descriptor of a container in the container table (src/readers/ContainerTable).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteView.h"
#include "core/MediaSource.h"
#include "core/MovieInfo.h"
#include "core/ReadTrace.h"
#include "core/ReaderResult.h"
#include "core/StreamList.h"
#include "sys/WidePath.h"

namespace mv::sys {
class MediaFramework;
struct DiscoverResult;
}

namespace mv {

struct ReaderContext {
  const sys::WidePath& path;
  std::string path8;     // the path as 8-bit (UTF-8) text, for messages
  MediaSource& source;   // the open file
  // The path names a header dump (".hdr"/".head"): checks a dump is bound to fail are skipped.
  bool headerDump = false;
  // The media framework, for containers only it can describe; may be null.
  sys::MediaFramework* framework = nullptr;
  // Where TraceRead's lines go; null: the trace is off.
  ReadTraceSink* trace = nullptr;
  const char* containerName = "";  // the reader's container, for its trace lines
  // What the framework's type detection said of the file (fast analyse), to be described from
  // instead of asking the framework again; null otherwise.
  const sys::DiscoverResult* identified = nullptr;
  // Every stream, tag and chapter the reader met, in container order; the record keeps its slots.
  // A reader that lists none has its streams taken from the record (CompleteStreams).
  StreamList streams;
};

// Adds a line to the context's trace, formatted as printf does, after the container's name; formats
// nothing when the trace is off.
void TraceRead(const ReaderContext& context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Fills info from the file's headers. A failed read still leaves what it found in info.
using ContainerReader = ReadResult (*)(ReaderContext& context, MovieInfo& info);

// Tells from a file's first bytes whether they are this container's. head holds at least the first
// 128 bytes the file has (fewer only when the file is shorter).
using SignatureProbe = bool (*)(ByteView head);

// Tells from a file's head (as much of the head window as the file has) whether its reader will read
// the file's end.
using EndProbe = bool (*)(ByteView head);

struct ContainerDescriptor {
  uint8_t code;      // the record's containerType
  const char* name;  // the record's containerName ("AVI")
  // Four-byte words (as SignatureWord makes them) that mark the container anywhere in the first 128
  // bytes; the first match in file order wins. Zero words are unused.
  uint32_t signatureWords[2] = {};
  // The RIFF form type that marks the container (a "RIFF" word, then this word 8 bytes on); 0: none.
  uint32_t riffForm = 0;
  // A test of the head at fixed places, tried before the word scan; may be null.
  SignatureProbe probe = nullptr;
  // A test tried after the word scan found nothing, for signatures weak enough to turn up inside
  // another container's head (frame sync words); may be null.
  SignatureProbe weakProbe = nullptr;
  // File extensions, dot included, lower case.
  std::span<const std::string_view> extensions;
  // Reads the headers; null: no reader of its own, the playback test alone speaks for the file.
  ContainerReader reader = nullptr;
  // For files without a signature that the media framework plays: the first such container whose
  // extension the path holds takes the file; one without extensions takes the rest.
  bool recognisedByFramework = false;
  // Bytes at the file's end that its reader reads on most files (a last time stamp, trailing tags):
  // read together with the head, before the reader runs, where the head does not reach them; 0: none.
  uint32_t tailWindow = 0;
  // Whether this file's reader reads its end; null: always.
  EndProbe readsEnd = nullptr;
  // Bytes of the file's head (and as many of its tail) in a header dump; 0: kDefaultHeaderDumpSpan.
  uint32_t headerDumpSpan = 0;
  // The video bit rate's share of the quality rating is divided by this (older codings need more
  // bits for the same picture); 0 or 1: not divided.
  uint8_t videoScoreDivisor = 0;
};

inline constexpr uint32_t kDefaultHeaderDumpSpan = 32768;

using ContainerTable = std::span<const ContainerDescriptor>;

// The little-endian word of four characters, as signatureWords holds them.
constexpr uint32_t SignatureWord(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

}  // namespace mv
