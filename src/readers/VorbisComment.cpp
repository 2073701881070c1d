/*
 * Reads a Vorbis comment block: skips the vendor text, then splits up to 256 length-prefixed
 * entries at their first '=', repairs each value to UTF-8 and hands it to the list as a tag.
 * Picture, language and title keys also fill the returned record for the stream, and reading stops
 * at the first length that runs past the bytes.
 */
#include "readers/VorbisComment.h"

#include <algorithm>
#include <string_view>

#include "text/Cp1252.h"

namespace mv {
namespace {

// Comments read at most, whatever the count says.
constexpr uint32_t kMaxComments = 256;

// Matches case-insensitively by upper-casing only key's ASCII letters, so name must be upper case:
// "Title" matches "TITLE".
bool KeyIs(std::string_view key, std::string_view name) {
  return key.size() == name.size() &&
         std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) { return (a >= 'a' && a <= 'z' ? char(a - 32) : a) == b; });
}

// The tag name a comment's key is kept under.
std::string_view TagKey(std::string_view key) {
  if (KeyIs(key, "TRACKNUMBER")) return "track";
  if (KeyIs(key, "DESCRIPTION")) return "comment";
  if (KeyIs(key, "YEAR")) return "date";
  return key;
}

}  // namespace

VorbisCommentStream ReadVorbisComments(ByteView comments, StreamList& list) {
  VorbisCommentStream stream;
  const uint32_t vendorBytes = comments.Le32(0);
  if (!comments.Holds(4, vendorBytes)) return stream;
  size_t at = 4 + size_t{vendorBytes};
  if (!comments.Holds(at, 4)) return stream;
  const uint32_t count = std::min(comments.Le32(at), kMaxComments);
  at += 4;
  for (uint32_t i = 0; i < count && comments.Holds(at, 4); ++i) {
    const uint32_t length = comments.Le32(at);
    if (!comments.Holds(at + 4, length)) break;
    const std::string_view text = comments.Text(at + 4, length);
    at += 4 + size_t{length};
    const size_t equals = text.find('=');
    // An entry with no '=' or an empty key, such as "=x", is skipped; at has already moved past
    // it, so the next entry is still read.
    if (equals == std::string_view::npos || equals == 0) continue;
    const std::string_view key = text.substr(0, equals);
    // Comments are UTF-8; old tools wrote their machine's code page.
    const std::string value = Utf8FromCp1252IfInvalid(text.substr(equals + 1));
    if (KeyIs(key, "METADATA_BLOCK_PICTURE") || KeyIs(key, "COVERART")) {
      stream.picture = true;
    } else if (KeyIs(key, "LANGUAGE")) {
      if (stream.language.empty()) stream.language = BoundedText(value);
    } else {
      // TITLE also stays a tag; only its first value becomes the stream's title.
      if (KeyIs(key, "TITLE") && stream.title.empty()) stream.title = BoundedText(value);
      list.SetTag(TagKey(key), value);
    }
  }
  return stream;
}

}  // namespace mv
