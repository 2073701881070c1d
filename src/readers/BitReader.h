#pragma once
// Reads a file most significant bit first through a window of kWindowSize bytes, and can look at the
// bits ahead without taking them. A window the source holds already (in its head or tail window) is
// read where it lies; any other is read into a buffer of the reader's own.
//
// A reader delivers exactly one window: the bytes from the file position of its first Fill. When that
// window is used up, the reader reports the end and every read returns 0. A caller that wants a
// second window repositions the file, calls Fill and clears the end flag itself (the MPEG scan does
// this once, for the end of the file).
#include <cstdint>
#include <memory>

#include "core/MediaSource.h"

namespace mv {

class BitReader {
 public:
  static constexpr int32_t kWindowSize = 196608;

  // Over a file the caller keeps, from its current position; fills the first window at once (the
  // reader is at its end when the file has nothing there).
  explicit BitReader(SourceCursor& file);
  BitReader(const BitReader&) = delete;
  BitReader& operator=(const BitReader&) = delete;

  // False when a window buffer was needed and could not be allocated; such a reader is at its end for
  // good.
  bool HasBuffer() const { return !noBuffer_; }

  // Moves the file position; the window is left as it is.
  bool Seek(int32_t offset, sys::SeekOrigin origin);

  // Loads the next window from the file position. Returns false (and sets the end flag) when nothing
  // was there, and for every window after the first.
  bool Fill();

  uint32_t GetBit();
  uint32_t GetBits(int n);   // 1..32
  uint32_t PeekBits(int n);  // 1..24; 0 when the look meets the end

  // Takes bytes as GetBits(8) would, one after another, until the last two taken are both zero or
  // the reader is at its end. w holds the last two bytes taken before (low byte last); nothing is
  // taken when w is 0. Returns the last two bytes taken in the same form. Byte-aligned, the window
  // is searched directly, which is what makes the start-code scan of a whole window cheap.
  uint32_t TakeUntilTwoZeroBytes(uint32_t w);

  bool AtEnd() const { return atEnd_; }
  void SetEnd() { atEnd_ = true; }
  // Clears the end flag, unless there is no window to read from.
  void ClearEnd() { atEnd_ = !(window_ && windowPos_ < windowCount_); }
  int32_t WindowPos() const { return windowPos_; }
  int32_t WindowCount() const { return windowCount_; }

 private:
  void StepToNextByte();
  void AdvancePastWindow();
  // Points window_ at the next window from the file position and moves past it; returns its size.
  int32_t LoadWindow();

  SourceCursor* file_ = nullptr;
  const uint8_t* window_ = nullptr;   // the window being read: the source's bytes, or buffer_
  std::unique_ptr<uint8_t[]> buffer_;  // made when a window is not in the source's windows
  bool noBuffer_ = false;
  int32_t bitsLeft_ = 8;
  int32_t delivered_ = 0;
  bool atEnd_ = true;
  int32_t windowPos_ = 0;
  int32_t windowCount_ = 0;
};

}  // namespace mv
