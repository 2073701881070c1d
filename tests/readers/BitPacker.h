#pragma once
// Packs values most significant bit first, for headers built in the tests.
#include <cstdint>
#include <vector>

namespace mv::test {

class BitPacker {
 public:
  BitPacker& put(uint32_t value, int bits) {
    for (int k = bits - 1; k >= 0; --k) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= uint8_t(((value >> k) & 1u) << (7 - used_ % 8));
      ++used_;
    }
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int used_ = 0;
};

}  // namespace mv::test
