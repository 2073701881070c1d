#include "core/MediaSource.h"

#include <algorithm>
#include <cstring>

namespace mv {

MediaSource::MediaSource(sys::File& file, size_t headWindow) : file_(file), size_(file.Size()) {
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size_, headWindow));
  if (wanted != 0) {
    // Not zeroed first: every file analysed reads its head, and the read fills what is used.
    head_ = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    headSize_ = file_.ReadAt(0, head_.get(), wanted);
    ++count_.calls;
    count_.bytes += headSize_;
  }
}

size_t MediaSource::ReadInto(uint64_t offset, void* out, size_t n) {
  if (offset >= size_ || n == 0) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  if (offset + n <= headSize_) {
    std::memcpy(out, head_.get() + offset, n);
    return n;
  }
  const size_t got = file_.ReadAt(offset, out, n);
  ++count_.calls;
  count_.bytes += got;
  return got;
}

ByteView MediaSource::Read(uint64_t offset, size_t n, std::vector<uint8_t>& buffer) {
  if (offset < headSize_) {
    const size_t inHead = headSize_ - static_cast<size_t>(offset);
    if (n <= inHead || offset + inHead >= size_) return Head().Sub(static_cast<size_t>(offset), std::min(n, inHead));
  }
  if (offset >= size_) return ByteView();
  buffer.resize(static_cast<size_t>(std::min<uint64_t>(n, size_ - offset)));
  buffer.resize(ReadInto(offset, buffer.data(), buffer.size()));
  return ByteView(buffer);
}

ByteView MediaSource::Tail(size_t n, std::vector<uint8_t>& buffer) {
  const uint64_t start = size_ > n ? size_ - n : 0;
  return Read(start, static_cast<size_t>(size_ - start), buffer);
}

size_t SourceCursor::Read(void* out, size_t n) {
  const bool inHead = position_ + n <= source_.Head().size();
  if (windowSize_ == 0 || inHead || n > windowSize_) {
    const size_t got = source_.ReadInto(position_, out, n);
    position_ += got;
    return got;
  }
  const bool inWindow = position_ >= windowStart_ && position_ + n <= windowStart_ + window_.size();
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
