#include <cstddef>
#include <cstdint>

#include "core/Analysis.h"

namespace mv {
namespace {

constexpr size_t kSignatureBytes = 128;
constexpr uint32_t kRiff = SignatureWord('R', 'I', 'F', 'F');

// The little-endian word at p; bytes past the first 128 (or past the head) count as zero.
uint32_t WordAt(ByteView head, size_t p) {
  uint32_t w = 0;
  for (size_t k = 0; k < 4; ++k) {
    const size_t at = p + k;
    if (at < kSignatureBytes) w |= uint32_t(head.U8(at)) << (8 * k);
  }
  return w;
}

const ContainerDescriptor* ByWord(ContainerTable containers, uint32_t word) {
  for (const ContainerDescriptor& c : containers)
    for (uint32_t s : c.signatureWords)
      if (s != 0 && s == word) return &c;
  return nullptr;
}

const ContainerDescriptor* ByRiffForm(ContainerTable containers, uint32_t form) {
  for (const ContainerDescriptor& c : containers)
    if (c.riffForm != 0 && c.riffForm == form) return &c;
  return nullptr;
}

// Slides over the first 128 bytes comparing each word with the signatures. A "RIFF" word sends the
// comparison 8 bytes further, to the form type, without moving the start.
const ContainerDescriptor* ScanWords(ByteView head, ContainerTable containers) {
  for (size_t i = 0; i < kSignatureBytes; ++i) {
    for (size_t p = i; p < kSignatureBytes; p += 8) {
      const uint32_t w = WordAt(head, p);
      if (w == kRiff) {
        const uint32_t form = WordAt(head, p + 8);
        if (const ContainerDescriptor* c = ByRiffForm(containers, form)) return c;
        continue;
      }
      if (const ContainerDescriptor* c = ByWord(containers, w)) return c;
      break;
    }
  }
  return nullptr;
}

}  // namespace

const ContainerDescriptor* ScanSignature(ByteView head, ContainerTable containers) {
  for (const ContainerDescriptor& c : containers)
    if (c.probe && c.probe(head)) return &c;
  if (const ContainerDescriptor* c = ScanWords(head, containers)) return c;
  for (const ContainerDescriptor& c : containers)
    if (c.weakProbe && c.weakProbe(head)) return &c;
  return nullptr;
}

}  // namespace mv
