#include "readers/AmfReader.h"

#include <bit>
#include <string_view>

#include "readers/FlvMetadata.h"

namespace mv {
namespace {

// Where the values go: the record's known keys, and the texts as tags when a list is given.
struct AmfTarget {
  MovieInfo& record;
  StreamList* tags;
};

// The entries of the onMetaData array are read at this depth (the array itself at 0); deeper texts
// (key frame tables, cue points) are not the file's tags.
constexpr int kMetadataEntryDepth = 1;

// Keys are kept up to this length for the comparison; a longer key is consumed and matches nothing.
constexpr uint16_t kKeyCapacity = 135;
// Strings are kept up to this length; a longer one is skipped and gives an empty text.
constexpr uint16_t kTextCapacity = 126;

enum AmfType : uint8_t {
  kNumber = 0,
  kBoolean = 1,
  kString = 2,
  kObject = 3,
  kReference = 7,
  kEcmaArray = 8,
  kStrictArray = 10,
  kDate = 11,
};

int ReadValue(AmfSource& in, const AmfTarget& info, std::string_view key, int done, int depth);

// The value after a key length that has already been read.
int ReadKeyedValue(AmfSource& in, const AmfTarget& info, uint16_t keyLength, int depth) {
  char key[kKeyCapacity];
  std::string_view kept;  // stays empty for a key too long to keep: it matches nothing
  if (keyLength <= kKeyCapacity) {
    if (!in.Read(key, keyLength)) return -2;
    kept = std::string_view(key, keyLength);
  } else if (!in.Skip(keyLength)) {
    return -2;
  }
  return ReadValue(in, info, kept, 0, depth);
}

// What a container returns after a failing child: 1, so that its parent reads on, unless the
// nesting went too deep, which ends every level.
int AfterFailedChild(int childResult) { return childResult == kAmfTooDeep ? kAmfTooDeep : 1; }

// The children of the containers; each returns the container's result.
int ReadObject(AmfSource& in, const AmfTarget& info, int done, int depth) {
  for (;;) {
    uint16_t keyLength;
    if (!in.ReadU16(keyLength)) return 1;
    if (keyLength == 0) return in.Skip(1) ? done : 1;  // the rest of the end marker 00 00 09
    const int child = ReadKeyedValue(in, info, keyLength, depth + 1);
    if (child < 0) return AfterFailedChild(child);
  }
}

int ReadEcmaArray(AmfSource& in, const AmfTarget& info, int done, int depth) {
  uint32_t count;
  if (!in.ReadU32(count)) return -2;
  for (uint32_t k = 0; k < count; ++k) {
    uint16_t keyLength;
    if (!in.ReadU16(keyLength)) return 1;
    const int child = ReadKeyedValue(in, info, keyLength, depth + 1);
    if (child < 0) return AfterFailedChild(child);
  }
  return in.Skip(3) ? done : 1;  // end marker
}

int ReadStrictArray(AmfSource& in, const AmfTarget& info, int done, int depth) {
  uint32_t count;
  if (!in.ReadU32(count)) return -2;
  for (uint32_t k = 0; k < count; ++k) {
    const int child = ReadValue(in, info, std::string_view(), 1, depth + 1);
    if (child < 0) return AfterFailedChild(child);
  }
  return done;
}

int ReadValue(AmfSource& in, const AmfTarget& info, std::string_view key, int done, int depth) {
  // Only the onMetaData value holds the file's tags, not cue points and other script data.
  const AmfTarget untagged{info.record, nullptr};
  const AmfTarget& inner = depth == 0 && key != "onMetaData" ? untagged : info;
  uint8_t type;
  if (!in.ReadU8(type)) return -2;
  AmfScalar value;
  switch (type) {
    case kNumber: {
      uint8_t raw[8];
      if (!in.Read(raw, sizeof raw)) return -2;
      uint64_t bits = 0;
      for (uint8_t b : raw) bits = bits << 8 | b;
      value.hasNumber = value.hasInteger = true;
      value.number = std::bit_cast<double>(bits);
      value.integer = static_cast<int32_t>(TruncateToLow32(value.number));
      break;
    }
    case kBoolean: {
      uint8_t b;
      if (!in.ReadU8(b)) return -2;
      value.hasInteger = true;
      value.integer = static_cast<int8_t>(b);
      break;
    }
    case kString: {
      uint16_t length;
      if (!in.ReadU16(length)) return -2;
      value.hasText = true;
      if (length <= kTextCapacity) {
        char text[kTextCapacity];
        if (!in.Read(text, length)) return -2;
        value.text.assign(text, length);
      } else if (!in.Skip(length)) {
        return -2;
      }
      break;
    }
    case kReference: {
      uint16_t reference;
      if (!in.ReadU16(reference)) return -2;
      value.hasInteger = true;
      value.integer = reference;
      break;
    }
    case kDate:
      if (!in.Skip(10)) return -2;
      return done;
    case kObject:
    case kEcmaArray:
    case kStrictArray:
      if (depth >= kMaxAmfDepth) return kAmfTooDeep;
      if (type == kObject) return ReadObject(in, inner, done, depth);
      if (type == kEcmaArray) return ReadEcmaArray(in, inner, done, depth);
      return ReadStrictArray(in, inner, done, depth);
    default:
      return -1;  // null, undefined, long string ...: the value cannot be passed over
  }
  ApplyFlvMetadata(key, value, info.record);
  // Every text under a key is a tag of the file, as the muxers that write them mean it (title,
  // encoder ...); the list keeps the first of a key.
  if (info.tags && value.hasText && depth == kMetadataEntryDepth) info.tags->SetTag(key, value.text);
  return done;
}

}  // namespace

int ReadAmfValue(AmfSource& in, MovieInfo& info, bool element, int depth, StreamList* tags) {
  const AmfTarget target{info, tags};
  if (element) return ReadValue(in, target, std::string_view(), 1, depth);
  uint16_t keyLength;
  if (!in.ReadU16(keyLength)) return -2;
  return ReadKeyedValue(in, target, keyLength, depth);
}

}  // namespace mv
