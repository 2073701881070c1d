#include "readers/BitReader.h"

#include <algorithm>
#include <new>
#include <vector>

#include "readers/ZeroBytePair.h"

namespace mv {

BitReader::BitReader(SourceCursor& file) : file_(&file) { Fill(); }

bool BitReader::Seek(int32_t offset, sys::SeekOrigin origin) { return file_ && file_->Seek(offset, origin); }

bool BitReader::Fill() {
  windowPos_ = 0;
  bitsLeft_ = 8;
  delivered_ += windowCount_;
  windowCount_ = file_ && !noBuffer_ ? LoadWindow() : 0;
  atEnd_ = delivered_ != 0 || windowCount_ <= 0;
  return !atEnd_;
}

int32_t BitReader::LoadWindow() {
  MediaSource& source = file_->Source();
  const uint64_t at = file_->Tell();
  const size_t n = at < source.Size() ? static_cast<size_t>(std::min<uint64_t>(kWindowSize, source.Size() - at)) : 0;
  if (n > 0 && source.Holds(at, n)) {
    std::vector<uint8_t> unused;  // not touched: the source holds the bytes
    window_ = source.Read(at, n, unused).data();
    file_->Seek(static_cast<int64_t>(n), sys::SeekOrigin::Current);
    return static_cast<int32_t>(n);
  }
  if (!buffer_) buffer_.reset(new (std::nothrow) uint8_t[kWindowSize]);
  noBuffer_ = buffer_ == nullptr;
  window_ = buffer_.get();
  return buffer_ ? static_cast<int32_t>(file_->Read(buffer_.get(), kWindowSize)) : 0;
}

// Leaving a window always ends the reading (only the first window is ever delivered), so the bytes of
// the next window are not loaded: only their count is taken, which tells the caller whether the file
// goes on. This keeps a scan of a large file to the two windows it asks for.
void BitReader::AdvancePastWindow() {
  windowPos_ = 0;
  bitsLeft_ = 8;
  delivered_ += windowCount_;
  int64_t following = 0;
  if (file_) {
    const int64_t position = static_cast<int64_t>(file_->Tell());
    following = std::clamp<int64_t>(static_cast<int64_t>(file_->Size()) - position, 0, kWindowSize);
    file_->Seek(following, sys::SeekOrigin::Current);
  }
  windowCount_ = static_cast<int32_t>(following);
  atEnd_ = true;
}

void BitReader::StepToNextByte() {
  bitsLeft_ = 8;
  if (++windowPos_ == windowCount_) AdvancePastWindow();
}

uint32_t BitReader::GetBit() {
  if (atEnd_) return 0;
  --bitsLeft_;
  const uint32_t bit = (window_[windowPos_] >> bitsLeft_) & 1u;
  if (bitsLeft_ == 0) StepToNextByte();
  return bit;
}

uint32_t BitReader::GetBits(int n) {
  if (atEnd_) return 0;
  n = std::clamp(n, 1, 32);
  uint32_t value = 0;
  if (bitsLeft_ == 8 && n % 8 == 0) {
    for (int i = 0; i < n / 8; ++i) {
      value = (value << 8) | window_[windowPos_];
      StepToNextByte();
      if (atEnd_) break;  // the bytes taken so far, not shifted further
    }
    return value;
  }
  for (int i = 0; i < n; ++i) value = (value << 1) | GetBit();
  return value;
}

uint32_t BitReader::TakeUntilTwoZeroBytes(uint32_t w) {
  w &= 0xFFFF;
  while (w != 0 && !atEnd_) {
    if (bitsLeft_ != 8) {  // between bytes: one byte at a time
      w = ((w << 8) | GetBits(8)) & 0xFFFF;
      continue;
    }
    const uint8_t* window = window_;
    const int32_t first = windowPos_;
    // One past the last byte taken: past the first zero when the byte before it (taken before) was
    // zero too, else past the first pair in the window, else past the window.
    int32_t next = windowCount_;
    if ((w & 0xFF) == 0 && window[first] == 0) {
      next = first + 1;
    } else if (const size_t pair = FindZeroBytePair(window, size_t(first), size_t(windowCount_)); pair < size_t(windowCount_)) {
      next = static_cast<int32_t>(pair) + 2;
    }
    w = next - first >= 2 ? uint32_t(window[next - 2]) << 8 | window[next - 1] : ((w << 8) | window[next - 1]) & 0xFFFF;
    windowPos_ = next - 1;
    StepToNextByte();  // takes the last byte, and leaves the window as GetBits would
  }
  return w;
}

uint32_t BitReader::PeekBits(int n) {
  if (atEnd_) return 0;
  n = std::clamp(n, 1, 24);
  // At most 25 bits from the current byte on, so at most three bytes past the window's end.
  uint8_t ahead[4];
  int aheadCount = -1;  // not read yet
  uint32_t value = 0;
  int32_t pos = windowPos_;
  int available = bitsLeft_;
  while (n > 0) {
    uint8_t byte;
    if (pos < windowCount_) {
      byte = window_[pos];
    } else {
      // Only a full window can have bytes after it; those are looked at in the file itself.
      if (windowCount_ != kWindowSize || !file_) return 0;
      if (aheadCount < 0) {
        aheadCount = static_cast<int>(file_->Read(ahead, sizeof ahead));
        file_->Seek(-aheadCount, sys::SeekOrigin::Current);
      }
      if (aheadCount < static_cast<int>(sizeof ahead)) return 0;
      byte = ahead[pos - windowCount_];
    }
    const int take = std::min(available, n);
    value = (value << take) | ((byte >> (available - take)) & ((1u << take) - 1));
    n -= take;
    ++pos;
    available = 8;
  }
  return value;
}

}  // namespace mv
