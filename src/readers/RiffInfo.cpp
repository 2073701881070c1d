/*
 * Reads a RIFF INFO list into tags. ReadRiffInfo walks the id, size and body records, and
 * SetRiffInfoTag keeps each text up to its first NUL with the blanks at its ends trimmed. It
 * stores the text under the key the table maps the id to, capped at the list's text limit and read
 * as Windows-1252 where it is not UTF-8.
 */
#include "readers/RiffInfo.h"

#include "text/Cp1252.h"

namespace mv {
namespace {

constexpr struct {
  std::string_view id, key;
} kInfoKeys[] = {
    {"INAM", "title"}, {"IART", "artist"}, {"IPRD", "album"},   {"ICRD", "date"},      {"ISFT", "encoder"},
    {"ICMT", "comment"}, {"IGNR", "genre"}, {"ICOP", "copyright"}, {"IPRT", "track"}, {"ITRK", "track"},
    {"ILNG", "language"}, {"ISBJ", "subject"},
};
// Bounds the walk, so at most 64 sub-chunks become tags however many the body holds.
constexpr int kMaxInfoChunks = 64;

}  // namespace

std::string_view RiffInfoTagKey(std::string_view id) {
  for (const auto& k : kInfoKeys)
    if (k.id == id) return k.key;
  return id;
}

std::string_view TrimmedInfoText(std::string_view raw) {
  std::string_view item = raw.substr(0, raw.find('\0'));
  while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
  return item;
}

void SetRiffInfoTag(std::string_view id, ByteView text, StreamList& list) {
  const std::string_view item = TrimmedInfoText(text.Text(0, text.size()));
  list.SetTag(RiffInfoTagKey(id), Utf8FromCp1252IfInvalid(item.substr(0, StreamList::kMaxTextBytes)));
}

void ReadRiffInfo(ByteView body, StreamList& list) {
  size_t at = 0;
  for (int n = 0; n < kMaxInfoChunks && body.Holds(at, 8); ++n) {
    const uint32_t size = body.Le32(at + 4);
    // A size running past the body ends the walk instead of taking a cut text.
    if (!body.Holds(at + 8, size)) break;
    SetRiffInfoTag(body.Text(at, 4), body.Sub(at + 8, size), list);
    // Bodies are padded to even length: a 5-byte text puts the next id at 8 + 5 + 1 = 14 bytes on.
    at += 8 + size_t{size} + (size & 1);
  }
}

}  // namespace mv
