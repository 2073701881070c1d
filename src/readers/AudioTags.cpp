/*
 * Finds where an audio stream lies between its tags: ID3v2 tags are skipped at the front, and
 * ID3v1, APEv2 and Lyrics3v2 tags are peeled off the end. Id3v2TagSize sizes one tag from its
 * ten-byte header, and SkipLeadingId3v2 applies it to tags that follow one another.
 * TrailingTagBytes matches tags backwards inside one tail window, each tag ending where the
 * previous one began.
 */
#include "readers/AudioTags.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "readers/Id3Tags.h"

namespace mv {
namespace {

constexpr size_t kId3v2HeaderBytes = 10;
constexpr uint8_t kId3v2FooterFlag = 0x10;
constexpr int kMaxLeadingTags = 4;  // more tags back to back than this: the rest counts as audio
constexpr size_t kId3v1Bytes = 128;
constexpr size_t kApeFooterBytes = 32;
constexpr uint32_t kApeHasHeader = 0x80000000;
constexpr size_t kLyrics3v2TrailerBytes = 15;  // six size digits, then "LYRICS200"
constexpr int kMaxTrailingTags = 4;

}  // namespace

uint64_t Id3v2TagSize(ByteView bytes) {
  if (!bytes.Equals(0, "ID3") || !bytes.Holds(0, kId3v2HeaderBytes)) return 0;
  // A version or revision byte of 0xFF is not allowed in an ID3v2 header.
  if (bytes.U8(3) == 0xFF || bytes.U8(4) == 0xFF) return 0;
  uint64_t body = 0;
  // Four syncsafe bytes of seven bits each: 00 00 02 01 gives 2 x 128 + 1 = 257 body bytes, so 267
  // in all, or 277 with a footer.
  for (size_t i = 6; i < 10; ++i) {
    if (bytes.U8(i) & 0x80) return 0;  // not syncsafe: not a tag
    body = body << 7 | bytes.U8(i);
  }
  const uint64_t footer = (bytes.U8(5) & kId3v2FooterFlag) ? kId3v2HeaderBytes : 0;
  return kId3v2HeaderBytes + body + footer;
}

uint64_t SkipLeadingId3v2(MediaSource& source) {
  uint64_t at = 0;
  std::vector<uint8_t> buffer;
  for (int i = 0; i < kMaxLeadingTags && at < source.Size(); ++i) {
    const uint64_t size = Id3v2TagSize(source.Read(at, kId3v2HeaderBytes, buffer));
    if (size == 0) break;
    at += size;
  }
  // A tag that claims more bytes than the file holds ends at the file's end.
  return std::min(at, source.Size());
}

uint64_t TrailingTagBytes(MediaSource& source, uint64_t audioStart, StreamList* tags) {
  if (source.Size() <= audioStart) return 0;
  std::vector<uint8_t> buffer;
  const size_t windowBytes = static_cast<size_t>(std::min<uint64_t>(kTrailingTagsWindow, source.Size() - audioStart));
  const ByteView tail = source.Tail(windowBytes, buffer);
  const uint64_t limit = source.Size() - audioStart;
  uint64_t cut = 0;  // bytes of tags found so far, counted from the end
  // When an APE tag is larger than the window, cut passes the window's size and the search ends
  // there.
  for (int i = 0; i < kMaxTrailingTags; ++i) {
    // end: where the bytes not yet taken by a tag end, as an offset in the window.
    if (cut > tail.size()) break;
    const size_t end = tail.size() - static_cast<size_t>(cut);
    uint64_t tag = 0;
    if (end >= kId3v1Bytes && tail.Equals(end - kId3v1Bytes, "TAG")) {
      tag = kId3v1Bytes;
      if (tags) ReadId3v1Tag(tail.Sub(end - kId3v1Bytes, kId3v1Bytes), *tags);
    } else if (end >= kApeFooterBytes && tail.Equals(end - kApeFooterBytes, "APETAGEX")) {
      const size_t footer = end - kApeFooterBytes;
      // The APE size counts the items and the footer; bit 31 of the flags adds a 32-byte header in
      // front of them.
      tag = tail.Le32(footer + 12);  // items and footer
      if (tail.Le32(footer + 20) & kApeHasHeader) tag += kApeFooterBytes;
      // A size below the footer's own 32 bytes cannot be a tag.
      if (tag < kApeFooterBytes) break;
    } else if (end >= kLyrics3v2TrailerBytes && tail.Equals(end - 9, "LYRICS200")) {
      // The six decimal digits give the bytes before this 15-byte trailer, and all six must parse.
      const std::string_view digits = tail.Text(end - kLyrics3v2TrailerBytes, 6);
      uint32_t size = 0;
      const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), size);
      if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) break;
      tag = uint64_t{size} + kLyrics3v2TrailerBytes;
    } else {
      break;
    }
    // A tag that reaches past audioStart clamps the result to every byte past audioStart.
    if (tag > limit - cut) return limit;
    cut += tag;
  }
  return cut;
}

}  // namespace mv
