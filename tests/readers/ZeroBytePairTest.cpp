// The pair search against the plain byte-by-byte one: every start and end around the sixteen-byte
// steps, pairs at every position (a lone zero on either side of a step's edge is no pair), runs of
// zeros, and never a byte read at or past the end (the buffer ends there, so AddressSanitizer sees it).
#include "readers/ZeroBytePair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mv {
namespace {

size_t PlainSearch(const std::vector<uint8_t>& bytes, size_t from, size_t end) {
  for (size_t i = from; i + 1 < end; ++i)
    if (bytes[i] == 0 && bytes[i + 1] == 0) return i;
  return end;
}

// Searches a copy of bytes[0, end) held in a buffer of exactly end bytes.
size_t Search(const std::vector<uint8_t>& bytes, size_t from, size_t end) {
  const auto exact = std::make_unique<uint8_t[]>(end);
  std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(end), exact.get());
  return FindZeroBytePair(exact.get(), from, end);
}

TEST(ZeroBytePair, FindsWhatTheByteByByteSearchFinds) {
  constexpr size_t kSize = 70;
  std::vector<std::vector<uint8_t>> inputs;
  inputs.emplace_back(kSize, 0x5A);  // no zero at all
  for (size_t at = 0; at < kSize; ++at) {
    std::vector<uint8_t> lone(kSize, 0x5A), pair(kSize, 0x5A);
    lone[at] = 0;
    pair[at] = 0;
    if (at + 1 < kSize) pair[at + 1] = 0;
    inputs.push_back(lone);
    inputs.push_back(pair);
  }
  std::vector<uint8_t> mixed(kSize);
  uint32_t x = 2463534242u;
  for (uint8_t& b : mixed) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = x % 3 == 0 ? 0 : uint8_t(x >> 8 | 1);
  }
  inputs.push_back(mixed);
  inputs.emplace_back(kSize, 0);
  for (const auto& bytes : inputs)
    for (size_t end = 1; end <= kSize; ++end)
      for (size_t from = 0; from <= end; ++from)
        ASSERT_EQ(Search(bytes, from, end), PlainSearch(bytes, from, end)) << "from " << from << ", end " << end;
}

}  // namespace
}  // namespace mv
