#include "readers/MpegResync.h"

#include <cstring>

namespace mv {
namespace {

constexpr uint8_t kPackCode = 0xBA;
constexpr uint8_t kSequenceCode = 0xB3;
// After a sequence header (and its quantiser matrices, 128 bytes at most) comes a sequence extension,
// user data, a group of pictures or a picture, within this many bytes.
constexpr size_t kSequenceFollowerBytes = 12 + 128 + 4;

bool StartCodeAt(ByteView bytes, size_t at) { return bytes.Be24(at) == 0x000001 && bytes.Holds(at, 4); }

// The length of the pack header at at (start code included), checked by its fixed bits: the MPEG-2
// form ('01', six marker bits, the mux rate's two, the stuffing length) or the MPEG-1 form ('0010',
// five marker bits). 0 when it is neither.
size_t PackLength(ByteView bytes, size_t at) {
  if (!bytes.Holds(at, 14)) return 0;
  const uint8_t b4 = bytes.U8(at + 4);
  if ((b4 & 0xC4) == 0x44 && (bytes.U8(at + 6) & 0x04) && (bytes.U8(at + 8) & 0x04) && (bytes.U8(at + 9) & 0x01) &&
      (bytes.U8(at + 12) & 0x03) == 0x03)
    return 14 + (bytes.U8(at + 13) & 0x07);
  if ((b4 & 0xF1) == 0x21 && (bytes.U8(at + 6) & 0x01) && (bytes.U8(at + 8) & 0x01) && (bytes.U8(at + 9) & 0x80) &&
      (bytes.U8(at + 11) & 0x01))
    return 12;
  return 0;
}

// A pack header, then a system header, a packet or another pack, whose stated length leads to the
// next start code: two links of the chain a program stream is made of.
bool PackChainAt(ByteView bytes, size_t at) {
  const size_t packLength = PackLength(bytes, at);
  if (packLength == 0) return false;
  const size_t next = at + packLength;
  if (!StartCodeAt(bytes, next) || bytes.U8(next + 3) < 0xB9) return false;
  if (bytes.U8(next + 3) == kPackCode) return PackLength(bytes, next) != 0;
  if (bytes.U8(next + 3) == 0xB9) return true;  // program end
  const size_t after = next + 6 + bytes.Be16(next + 4);
  return StartCodeAt(bytes, after) && bytes.U8(after + 3) >= 0xB9;
}

// A sequence header with a picture size, a defined aspect and frame rate code, its marker bit, and a
// start code of a following structure soon after.
bool SequenceHeaderAt(ByteView bytes, size_t at) {
  if (!bytes.Holds(at, 12)) return false;
  const uint32_t size = bytes.Be24(at + 4);
  const uint8_t aspect = bytes.U8(at + 7) >> 4, rate = bytes.U8(at + 7) & 0x0F;
  if ((size >> 12) == 0 || (size & 0xFFF) == 0 || aspect == 0 || aspect > 14 || rate == 0 || rate > 8 ||
      !(bytes.U8(at + 10) & 0x20))
    return false;
  for (size_t k = at + 12; k < at + kSequenceFollowerBytes; ++k) {
    if (!StartCodeAt(bytes, k)) continue;
    const uint8_t code = bytes.U8(k + 3);
    return code == 0xB5 || code == 0xB2 || code == 0xB8 || code == 0x00;
  }
  return false;
}

}  // namespace

bool ProbeCutMpegStream(ByteView head) {
  const uint8_t* data = head.data();
  for (size_t at = 0; head.Holds(at, 4);) {
    const void* one = std::memchr(data + at + 2, 0x01, head.size() - at - 2);
    if (!one) return false;
    at = static_cast<size_t>(static_cast<const uint8_t*>(one) - data) - 2;
    if (StartCodeAt(head, at)) {
      const uint8_t code = head.U8(at + 3);
      if (code == kPackCode && PackChainAt(head, at)) return true;
      if (code == kSequenceCode && SequenceHeaderAt(head, at)) return true;
    }
    at += 3;
  }
  return false;
}

}  // namespace mv
