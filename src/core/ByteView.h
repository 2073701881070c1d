#pragma once
// A bounded, read-only window on bytes read from a file. Every read is checked against the window:
// a value that does not lie wholly inside reads as zero, so no header field, however it lies, can
// make a reader look outside its buffer. Readers test Holds() wherever a missing field must change
// what they do.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mv {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteView(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

  size_t size() const { return size_; }
  const uint8_t* data() const { return data_; }

  // True when the n bytes from offset lie inside the window.
  bool Holds(size_t offset, size_t n) const { return offset <= size_ && n <= size_ - offset; }
  // The n bytes from offset, or an empty window when they do not lie inside.
  ByteView Sub(size_t offset, size_t n) const { return Holds(offset, n) ? ByteView(data_ + offset, n) : ByteView(); }
  // The bytes from offset to the end (empty past the end).
  ByteView From(size_t offset) const { return offset <= size_ ? ByteView(data_ + offset, size_ - offset) : ByteView(); }
  // True when the bytes at offset are exactly text.
  bool Equals(size_t offset, std::string_view text) const {
    if (!Holds(offset, text.size())) return false;
    for (size_t i = 0; i < text.size(); ++i)
      if (data_[offset + i] != static_cast<uint8_t>(text[i])) return false;
    return true;
  }
  std::string_view Text(size_t offset, size_t n) const {
    return Holds(offset, n) ? std::string_view(reinterpret_cast<const char*>(data_ + offset), n) : std::string_view();
  }

  uint8_t U8(size_t offset) const { return Holds(offset, 1) ? data_[offset] : 0; }
  uint16_t Le16(size_t offset) const { return static_cast<uint16_t>(Le(offset, 2)); }
  uint32_t Le32(size_t offset) const { return static_cast<uint32_t>(Le(offset, 4)); }
  uint64_t Le64(size_t offset) const { return Le(offset, 8); }
  uint16_t Be16(size_t offset) const { return static_cast<uint16_t>(Be(offset, 2)); }
  uint32_t Be24(size_t offset) const { return static_cast<uint32_t>(Be(offset, 3)); }
  uint32_t Be32(size_t offset) const { return static_cast<uint32_t>(Be(offset, 4)); }
  uint64_t Be64(size_t offset) const { return Be(offset, 8); }

 private:
  uint64_t Le(size_t offset, size_t n) const {
    if (!Holds(offset, n)) return 0;
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;) v = (v << 8) | data_[offset + i];
    return v;
  }
  uint64_t Be(size_t offset, size_t n) const {
    if (!Holds(offset, n)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | data_[offset + i];
    return v;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace mv
