#include "readers/ZeroBytePair.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mv {

size_t FindZeroBytePair(const uint8_t* bytes, size_t from, size_t end) {
  size_t i = from;
#if defined(__SSE2__)
  // Each byte ORed with the one after it is zero where a pair starts: 16 positions from two loads
  // that together reach bytes[i + 16].
  const __m128i zero = _mm_setzero_si128();
  for (; end > 16 && i < end - 16; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
    const int starts = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(here, next), zero));
    if (starts != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(starts)));
  }
#endif
  for (; i + 1 < end; ++i)
    if (bytes[i] == 0 && bytes[i + 1] == 0) return i;
  return end;
}

}  // namespace mv
