/*
 * Serves container readers' byte requests from the head and tail windows when they cover them,
 * else with one positioned file read that is counted. A source with no file zero-fills the gaps
 * instead. SourceCursor adds a position and an optional window of its own for walks past the head.
 */
#include "core/MediaSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mv {

FileWindow ReadFileWindow(sys::File& file, uint64_t offset, size_t n, ReadCount& reads) {
  FileWindow window;
  window.offset = offset;
  // With no buffer, the window's View is empty and Holds accepts only zero bytes at its offset.
  if (n == 0) return window;
  // Not zeroed first: every file analysed reads its head, and the read fills what is used.
  window.bytes = std::make_unique_for_overwrite<uint8_t[]>(n);
  window.size = file.ReadAt(offset, window.bytes.get(), n);
  ++reads.calls;
  reads.bytes += window.size;
  return window;
}

MediaSource::MediaSource(sys::File& file, size_t headWindow) : file_(&file), size_(file.Size()) {
  head_ = ReadFileWindow(file, 0, static_cast<size_t>(std::min<uint64_t>(size_, headWindow)), count_);
}

MediaSource::MediaSource(sys::File& file, FileWindow head, FileWindow tail, ReadCount reads)
    : file_(&file), size_(file.Size()), count_(reads), head_(std::move(head)), tail_(std::move(tail)) {}

MediaSource::MediaSource(uint64_t size, FileWindow head, FileWindow tail)
    : file_(nullptr), size_(size), head_(std::move(head)), tail_(std::move(tail)) {}

bool MediaSource::CopyFromWindows(uint64_t offset, void* out, size_t n) const {
  auto* to = static_cast<uint8_t*>(out);
  for (const FileWindow* window : {&head_, &tail_}) {
    // The part of the request that starts inside this window: taken from it, and the rest asked of
    // the next (the tail begins at or before the head's end when the two meet).
    if (n == 0 || offset < window->offset || offset - window->offset >= window->size) continue;
    const size_t at = static_cast<size_t>(offset - window->offset);
    const size_t part = std::min(n, window->size - at);
    std::memcpy(to, window->bytes.get() + at, part);
    to += part;
    offset += part;
    n -= part;
  }
  return n == 0;
}

size_t MediaSource::ReadInto(uint64_t offset, void* out, size_t n) {
  if (offset >= size_ || n == 0) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  if (CopyFromWindows(offset, out, n)) return n;
  // Without a file, every overlap with either window is copied over a zeroed buffer and all n
  // bytes count as read.
  if (!file_) {
    std::memset(out, 0, n);
    for (const FileWindow* window : {&head_, &tail_}) {
      const uint64_t from = std::max(offset, window->offset), to = std::min(offset + n, window->offset + window->size);
      if (from < to) std::memcpy(static_cast<uint8_t*>(out) + (from - offset), window->bytes.get() + (from - window->offset), to - from);
    }
    return n;
  }
  const size_t got = file_->ReadAt(offset, out, n);
  ++count_.calls;
  count_.bytes += got;
  return got;
}

ByteView MediaSource::Read(uint64_t offset, size_t n, std::vector<uint8_t>& buffer) {
  if (offset >= size_) return ByteView();
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  for (const FileWindow* window : {&head_, &tail_})
    if (window->Holds(offset, n)) return window->View().Sub(static_cast<size_t>(offset - window->offset), n);
  buffer.resize(n);
  buffer.resize(ReadInto(offset, buffer.data(), n));
  return ByteView(buffer);
}

ByteView MediaSource::Tail(size_t n, std::vector<uint8_t>& buffer) {
  const uint64_t start = size_ > n ? size_ - n : 0;
  return Read(start, static_cast<size_t>(size_ - start), buffer);
}

size_t SourceCursor::Read(void* out, size_t n) {
  // Requests the source windows hold, or requests larger than the cursor's window, go straight to
  // the source; the window serves only small reads elsewhere.
  if (windowSize_ == 0 || source_.Holds(position_, n) || n > windowSize_) {
    const size_t got = source_.ReadInto(position_, out, n);
    position_ += got;
    return got;
  }
  const bool inWindow = position_ >= windowStart_ && position_ + n <= windowStart_ + window_.size();
  // The window is refilled from the position. Near the end it is shorter, so a read returns at
  // most what it still holds.
  if (!inWindow) {
    window_.resize(windowSize_);
    window_.resize(source_.ReadInto(position_, window_.data(), windowSize_));
    windowStart_ = position_;
  }
  const size_t available = window_.size() - static_cast<size_t>(position_ - windowStart_);
  const size_t got = std::min(n, available);
  std::memcpy(out, window_.data() + (position_ - windowStart_), got);
  position_ += got;
  return got;
}

}  // namespace mv
