#include "readers/Mp4Metadata.h"

#include <string>
#include <string_view>

#include "readers/IsoBox.h"

namespace mv {
namespace {

constexpr uint32_t Mac(char b, char c, char d) { return BoxType('\xA9', b, c, d); }

struct ItemKey {
  uint32_t type;
  const char* key;
};
constexpr ItemKey kKeys[] = {
    {Mac('n', 'a', 'm'), "title"},    {Mac('A', 'R', 'T'), "artist"},   {BoxType('a', 'A', 'R', 'T'), "album_artist"},
    {Mac('a', 'l', 'b'), "album"},    {Mac('d', 'a', 'y'), "date"},     {Mac('t', 'o', 'o'), "encoder"},
    {Mac('s', 'w', 'r'), "encoder"},  {Mac('c', 'm', 't'), "comment"},  {Mac('g', 'e', 'n'), "genre"},
    {Mac('w', 'r', 't'), "composer"}, {BoxType('c', 'p', 'r', 't'), "copyright"}, {Mac('c', 'p', 'y'), "copyright"},
    {BoxType('d', 'e', 's', 'c'), "description"}, {Mac('g', 'r', 'p'), "grouping"}, {Mac('l', 'y', 'r'), "lyrics"},
    {BoxType('t', 'r', 'k', 'n'), "track"}, {BoxType('d', 'i', 's', 'k'), "disc"},
};

const char* KeyOf(uint32_t type) {
  for (const ItemKey& k : kKeys)
    if (k.type == type) return k.key;
  return nullptr;
}

constexpr uint32_t kUtf8 = 1;  // the data box's well-known type of UTF-8 text

// An item's 'data' box: type (version and a 24-bit well-known type), locale, then the value. Track
// and disc numbers are binary: two bytes of padding, the number, the total.
void ReadItem(uint32_t type, ByteView item, StreamList& list) {
  if (type == BoxType('c', 'o', 'v', 'r')) {
    list.coverArt = true;
    return;
  }
  const char* key = KeyOf(type);
  if (!key) return;
  const ByteView data = FindBox(item, BoxType('d', 'a', 't', 'a'));
  const ByteView value = data.From(8);
  if (type == BoxType('t', 'r', 'k', 'n') || type == BoxType('d', 'i', 's', 'k')) {
    if (!value.Holds(2, 2) || value.Be16(2) == 0) return;
    std::string number = std::to_string(value.Be16(2));
    if (value.Be16(4) != 0) number += "/" + std::to_string(value.Be16(4));
    list.SetTag(key, number);
  } else if ((data.Be32(0) & 0xFFFFFF) == kUtf8) {
    list.SetTag(key, value.Text(0, value.size()));
  }
}

// QuickTime's text items: a 16-bit length and a language code, then the text.
void ReadQuickTimeText(uint32_t type, ByteView body, StreamList& list) {
  const char* key = KeyOf(type);
  if (!key || (type >> 24) != 0xA9) return;
  list.SetTag(key, body.Text(4, body.Be16(0)));
}

// chpl: version and flags, four more bytes in version 1, a count, then per chapter its start in
// 100 ns units and a title of a length byte and the text. Each ends where the next starts, the last
// with the movie.
void ReadChapterList(ByteView chpl, uint64_t durationMilli, StreamList& list) {
  size_t at = chpl.U8(0) == 1 ? 8 : 4;
  const unsigned count = chpl.U8(at++);
  bool havePrevious = false;
  uint64_t previousStart = 0;
  std::string_view previousTitle;
  for (unsigned n = 0; n < count && chpl.Holds(at, 9); ++n) {
    const uint64_t start = chpl.Be64(at) / 10'000;
    const size_t length = chpl.U8(at + 8);
    if (!chpl.Holds(at + 9, length)) break;
    if (havePrevious) list.AddChapter(previousStart, start, previousTitle);
    havePrevious = true;
    previousStart = start;
    previousTitle = chpl.Text(at + 9, length);
    at += 9 + length;
  }
  if (havePrevious) list.AddChapter(previousStart, durationMilli > previousStart ? durationMilli : 0, previousTitle);
}

}  // namespace

void ReadMp4Metadata(ByteView udta, uint64_t durationMilli, StreamList& list) {
  ForEachBox(udta, [&](uint32_t type, ByteView body) {
    if (type == BoxType('m', 'e', 't', 'a')) {
      // A full box in ISO media, a plain one in QuickTime: its first child follows at once there.
      const ByteView children = body.Equals(4, "hdlr") ? body : body.From(4);
      ForEachBox(FindBox(children, BoxType('i', 'l', 's', 't')), [&](uint32_t item, ByteView itemBody) {
        ReadItem(item, itemBody, list);
        return true;
      });
    } else if (type == BoxType('c', 'h', 'p', 'l')) {
      ReadChapterList(body, durationMilli, list);
    } else {
      ReadQuickTimeText(type, body, list);
    }
    return true;
  });
}

}  // namespace mv
