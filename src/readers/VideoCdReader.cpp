#include "readers/VideoCdReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "readers/MpegReader.h"

namespace mv {
namespace {

// A Mode 2 sector: 12 sync bytes, 4 of address and mode, 8 of subheader, then the user data: 2,324
// bytes in Form 2 (with 4 of error detection after them), as a Video CD's MPEG sectors are. Every
// sector is taken as Form 2, so that stream offsets follow from sector numbers; the few Form 1
// sectors of a track hold no MPEG data.
constexpr size_t kSectorBytes = 2352;
constexpr size_t kUserDataAt = 24;
constexpr size_t kUserDataBytes = 2324;
constexpr uint8_t kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr size_t kRiffHeaderBytes = 12;  // "RIFF", size, "CDXA"
constexpr size_t kChunkHeaderBytes = 8;

struct DataChunk {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// The data chunk among the chunks in the head; its stated size is held to the file's.
bool FindDataChunk(ByteView head, uint64_t fileSize, DataChunk& data) {
  for (size_t at = kRiffHeaderBytes; head.Holds(at, kChunkHeaderBytes);) {
    const uint32_t size = head.Le32(at + 4);
    if (head.Equals(at, "data")) {
      data.offset = at + kChunkHeaderBytes;
      data.size = std::min<uint64_t>(size, fileSize > data.offset ? fileSize - data.offset : 0);
      return true;
    }
    at += kChunkHeaderBytes + size + (size & 1);
  }
  return false;
}

// The user data of count sectors from sector first, as the stream's bytes from first x 2,324.
FileWindow Unwrap(MediaSource& source, const DataChunk& data, uint64_t first, uint64_t count) {
  std::vector<uint8_t> buffer;
  const ByteView raw = source.Read(data.offset + first * kSectorBytes, static_cast<size_t>(count * kSectorBytes), buffer);
  FileWindow window;
  window.offset = first * kUserDataBytes;
  window.size = static_cast<size_t>(raw.size() / kSectorBytes * kUserDataBytes);
  window.bytes = std::make_unique<uint8_t[]>(window.size);
  for (size_t s = 0; s * kUserDataBytes < window.size; ++s)
    std::memcpy(window.bytes.get() + s * kUserDataBytes, raw.data() + s * kSectorBytes + kUserDataAt, kUserDataBytes);
  return window;
}

}  // namespace

ReadResult GetVideoCdInfo(ReaderContext& context, MovieInfo& info) {
  MediaSource& source = context.source;
  const ByteView head = source.Head();
  DataChunk data;
  if (!head.Equals(8, "CDXA") || !FindDataChunk(head, source.Size(), data)) return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kCannotReadHeader);
  std::vector<uint8_t> buffer;
  const ByteView firstSync = source.Read(data.offset, sizeof kSync, buffer);
  if (firstSync.size() != sizeof kSync || std::memcmp(firstSync.data(), kSync, sizeof kSync) != 0)
    return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kCannotReadHeader);

  const uint64_t sectors = data.size / kSectorBytes;
  const uint64_t windowSectors = std::min<uint64_t>(sectors, kVideoCdWindowSectors);
  MediaSource stream(sectors * kUserDataBytes, Unwrap(source, data, 0, windowSectors),
                     sectors > windowSectors ? Unwrap(source, data, sectors - windowSectors, windowSectors) : FileWindow());
  ReaderContext inner{context.path, context.path8, stream, context.headerDump, context.framework};
  return GetMpegInfo(inner, info);
}

}  // namespace mv
