#include <cstddef>
#include <cstdint>

#include "core/Analysis.h"

namespace mv {
namespace {

constexpr size_t kSniffBytes = 128;

constexpr uint32_t Word(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kRiff = Word('R', 'I', 'F', 'F');
constexpr uint32_t kAviForm = Word('A', 'V', 'I', ' ');
constexpr uint32_t kCdxaForm = Word('C', 'D', 'X', 'A');

struct Signature {
  uint32_t word;
  uint8_t type;
};

constexpr Signature kSignatures[] = {
    {Word('F', 'L', 'V', '\x01'), kContainerFlv},
    {Word('.', 'R', 'M', 'F'), kContainerRealMedia},
    {Word('O', 'g', 'g', 'S'), kContainerOgg},
    {Word('\x30', '\x26', '\xB2', '\x75'), kContainerAsf},
    {Word('\x1A', '\x45', '\xDF', '\xA3'), kContainerMatroska},
    {Word('\0', '\0', '\x01', '\xB3'), kContainerMpeg},
    {Word('\0', '\0', '\x01', '\xBA'), kContainerMpeg},
};

// The little-endian word at p; bytes past the first 128 (or past what was read) count as zero.
uint32_t WordAt(const unsigned char* bytes, size_t count, size_t p) {
  uint32_t w = 0;
  for (size_t k = 0; k < 4; ++k) {
    const size_t at = p + k;
    if (at < count && at < kSniffBytes) w |= uint32_t(bytes[at]) << (8 * k);
  }
  return w;
}

}  // namespace

uint8_t ScanSignature(const unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < kSniffBytes; ++i) {
    // A RIFF word sends the comparison 8 bytes further (to the form type) without moving i.
    for (size_t p = i; p < kSniffBytes; p += 8) {
      const uint32_t w = WordAt(bytes, count, p);
      if (w == kRiff) {
        const uint32_t form = WordAt(bytes, count, p + 8);
        if (form == kAviForm) return kContainerAvi;
        if (form == kCdxaForm) return kContainerUnknown;  // a video CD track: no container of ours
        continue;
      }
      for (const Signature& s : kSignatures)
        if (w == s.word) return s.type;
      break;
    }
  }
  return kContainerUnknown;
}

}  // namespace mv
