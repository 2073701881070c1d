#pragma once
// The search the MPEG start-code scans are built on: two zero bytes in a row. Start codes (00 00 01)
// are rare in the hundreds of KiB scanned, single zero bytes are not (one in a few dozen bytes of
// coded video), so the search looks for the pair itself, sixteen positions at a time, rather than
// stopping at every zero byte.
#include <cstddef>
#include <cstdint>

namespace mv {

// The first offset i in [from, end - 1) with bytes[i] and bytes[i + 1] both zero; end when there is
// none. Reads no byte at or past end.
size_t FindZeroBytePair(const uint8_t* bytes, size_t from, size_t end);

}  // namespace mv
