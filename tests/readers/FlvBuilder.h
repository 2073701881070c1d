#pragma once
// Builds FLV files and AMF0 metadata byte by byte for the FLV reader's tests.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "BitPacker.h"

namespace mv::test {

// AMF0 values, big-endian. Keys are written by key(); containers are closed by the caller.
class Amf {
 public:
  Amf& key(const std::string& k) { return u16(uint32_t(k.size())).raw(k); }
  Amf& number(double v) {
    u8(0);
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int s = 56; s >= 0; s -= 8) u8(uint32_t(bits >> s));
    return *this;
  }
  Amf& boolean(bool v) { return u8(1).u8(v ? 1 : 0); }
  Amf& string(const std::string& s) { return u8(2).u16(uint32_t(s.size())).raw(s); }
  Amf& object() { return u8(3); }
  Amf& objectEnd() { return u16(0).u8(9); }
  Amf& null() { return u8(5); }
  Amf& reference(uint16_t v) { return u8(7).u16(v); }
  Amf& ecmaArray(uint32_t count) { return u8(8).u32(count); }
  Amf& strictArray(uint32_t count) { return u8(10).u32(count); }
  Amf& date() { return u8(11).raw(std::string(10, '\0')); }

  Amf& u8(uint32_t v) { bytes_.push_back(uint8_t(v)); return *this; }
  Amf& u16(uint32_t v) { return u8(v >> 8).u8(v); }
  Amf& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  Amf& raw(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return *this; }
  Amf& raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The metadata tag's data: the name "onMetaData" and an ECMA array of the entries given.
inline std::vector<uint8_t> OnMetaData(uint32_t count, const Amf& entries) {
  return Amf().u8(2).key("onMetaData").ecmaArray(count).raw(entries.bytes()).objectEnd().bytes();
}

class Flv {
 public:
  explicit Flv(uint8_t flags, uint32_t dataOffset = 9) {
    bytes_ = {'F', 'L', 'V', 1, flags};
    u32(dataOffset);
  }
  // A tag: PreviousTagSize, type, DataSize, timestamp (lower 24 bits, then bits 24-31), StreamID.
  Flv& Tag(uint8_t type, const std::vector<uint8_t>& data, uint32_t timestamp = 0) {
    u32(previousTagSize_);
    bytes_.push_back(type);
    u24(uint32_t(data.size()));
    u24(timestamp & 0xFFFFFF);
    bytes_.push_back(uint8_t(timestamp >> 24));
    u24(0);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    previousTagSize_ = uint32_t(11 + data.size());
    return *this;
  }
  Flv& Audio(uint8_t first, uint32_t timestamp = 0, size_t size = 20) { return Tag(8, Data(first, size), timestamp); }
  Flv& Video(const std::vector<uint8_t>& start, uint32_t timestamp = 0, size_t size = 30) {
    std::vector<uint8_t> data = start;
    if (data.size() < size) data.resize(size, 0x5A);
    return Tag(9, data, timestamp);
  }
  Flv& Script(const std::vector<uint8_t>& data) { return Tag(18, data); }
  Flv& End() { u32(previousTagSize_); return *this; }  // the last PreviousTagSize
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  static std::vector<uint8_t> Data(uint8_t first, size_t size) {
    std::vector<uint8_t> d(size, 0x5A);
    d[0] = first;
    return d;
  }
  void u24(uint32_t v) { bytes_.insert(bytes_.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }
  void u32(uint32_t v) { bytes_.push_back(uint8_t(v >> 24)); u24(v); }

  std::vector<uint8_t> bytes_;
  uint32_t previousTagSize_ = 0;
};

// The first bytes of a Sorenson H.263 video tag: codec byte, then the picture header.
inline std::vector<uint8_t> H263Start(uint32_t pictureSize, uint32_t width = 0, uint32_t height = 0) {
  BitPacker p;
  p.put(0x22, 8).put(1, 17).put(0, 5).put(7, 8).put(pictureSize, 3);
  if (pictureSize <= 1) p.put(width, pictureSize == 0 ? 8 : 16).put(height, pictureSize == 0 ? 8 : 16);
  return p.put(0, 7).bytes();
}

// The first bytes of a VP6 key frame (codec 4, or 5 with alpha): codec byte, size adjustment byte,
// the alpha offset for codec 5, then the frame header up to the macroblock rows and columns.
inline std::vector<uint8_t> Vp6Start(bool withAlpha, uint32_t rows, uint32_t columns, uint32_t marker = 0,
                                     uint32_t version2 = 3, uint8_t sizeAdjustment = 0) {
  BitPacker p;
  p.put(withAlpha ? 0x15 : 0x14, 8).put(sizeAdjustment, 8);
  if (withAlpha) p.put(0x000100, 24);
  p.put(0, 1).put(20, 6).put(marker, 1).put(6, 5).put(version2, 2).put(0, 1);
  if (marker == 1 || version2 == 0) p.put(0x0102, 16);
  return p.put(rows, 8).put(columns, 8).put(rows, 8).put(columns, 8).bytes();
}

}  // namespace mv::test
