#pragma once
// What a container reader reads from: an open file, read in a few large windows. The head window
// (the file's first bytes) is read once when the file is opened and, for a container whose reader
// looks at the file's end, a tail window with it; they serve every request that lies inside them.
// Anything else is one positioned read per request. The reads are counted, so that tests and
// benchmarks can hold a reader to its budget.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "core/ByteView.h"
#include "sys/File.h"

namespace mv {

struct ReadCount {
  uint64_t calls = 0;
  uint64_t bytes = 0;
};

// A stretch of a file read in one call.
struct FileWindow {
  uint64_t offset = 0;
  size_t size = 0;
  std::unique_ptr<uint8_t[]> bytes;

  ByteView View() const { return ByteView(bytes.get(), size); }
  bool Holds(uint64_t at, size_t n) const { return at >= offset && at - offset <= size && n <= size - (at - offset); }
};

// Reads up to n bytes of file from offset in one call and counts it in reads.
FileWindow ReadFileWindow(sys::File& file, uint64_t offset, size_t n, ReadCount& reads);

class MediaSource {
 public:
  // Bytes of the head window: enough for the headers of most files of every container we read, and
  // one read even on a network share.
  static constexpr size_t kHeadWindow = 256 * 1024;

  // file must be open; it stays owned by the caller and must outlive the source.
  explicit MediaSource(sys::File& file, size_t headWindow = kHeadWindow);
  // Over windows already read (counted in reads): the head from the file's start, and a tail window
  // (may be empty).
  MediaSource(sys::File& file, FileWindow head, FileWindow tail, ReadCount reads);
  // Over windows alone, with no file behind them: a stream of size bytes that another container
  // wraps, unwrapped by its reader. Bytes outside the windows read as zero.
  MediaSource(uint64_t size, FileWindow head, FileWindow tail);

  uint64_t Size() const { return size_; }
  std::time_t LastWriteTime() const { return file_ ? file_->LastWriteTime() : 0; }
  // The file's first bytes, at most the head window (fewer when the file is shorter).
  ByteView Head() const { return head_.View(); }
  // True when the bytes [offset, offset + n) are served without a read.
  bool Holds(uint64_t offset, size_t n) const { return head_.Holds(offset, n) || tail_.Holds(offset, n); }
  // The bytes [offset, offset + n) as far as the file has them: a view into the head window when it
  // holds them all, else read into buffer. The view is valid while buffer and the source live.
  ByteView Read(uint64_t offset, size_t n, std::vector<uint8_t>& buffer);
  // The last n bytes of the file (all of it when it is shorter).
  ByteView Tail(size_t n, std::vector<uint8_t>& buffer);
  // Copies up to n bytes from offset into out; returns the count copied.
  size_t ReadInto(uint64_t offset, void* out, size_t n);

  const ReadCount& Count() const { return count_; }

 private:
  // Copies [offset, offset + n) from the windows when they hold it all, together; false otherwise.
  bool CopyFromWindows(uint64_t offset, void* out, size_t n) const;

  sys::File* file_;  // null: the windows are all there is
  uint64_t size_;
  ReadCount count_;
  FileWindow head_;
  FileWindow tail_;
};

// A read position over a source, for readers that walk a file piece by piece: each read is served
// from the source's windows when it lies there, so a walk through the head costs no system call.
// Given a window size, reads beyond the head are served from a window of that many bytes read in one
// call, so that a walk over many small headers costs one read per window, not one per header.
class SourceCursor {
 public:
  explicit SourceCursor(MediaSource& source, size_t window = 0) : source_(source), windowSize_(window) {}

  // Reads up to n bytes at the position and moves past them; returns the count read.
  size_t Read(void* out, size_t n);
  // Moves the position; false (and unmoved) when the target lies before the start.
  bool Seek(int64_t offset, sys::SeekOrigin origin) {
    const int64_t base = origin == sys::SeekOrigin::Begin ? 0
                         : origin == sys::SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                              : static_cast<int64_t>(source_.Size());
    if (offset < -base) return false;
    position_ = static_cast<uint64_t>(base + offset);
    return true;
  }
  uint64_t Tell() const { return position_; }
  uint64_t Size() const { return source_.Size(); }
  MediaSource& Source() { return source_; }

 private:
  MediaSource& source_;
  uint64_t position_ = 0;
  size_t windowSize_;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
};

}  // namespace mv
