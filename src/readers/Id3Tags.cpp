#include "readers/Id3Tags.h"

#include <string>
#include <string_view>
#include <vector>

#include "readers/AudioTags.h"
#include "readers/Utf16Text.h"
#include "text/Cp1252.h"

namespace mv {
namespace {

constexpr size_t kHeaderBytes = 10;
constexpr int kMaxFrames = 512;  // frames read at most, however small
constexpr uint8_t kUnsynchronised = 0x80, kExtendedHeader = 0x40;

struct FrameName {
  const char* id;   // ID3v2.3/2.4
  const char* id22; // ID3v2.2
  const char* tag;
};
constexpr FrameName kTextFrames[] = {
    {"TIT2", "TT2", "title"},  {"TPE1", "TP1", "artist"},      {"TALB", "TAL", "album"},     {"TDRC", "TYE", "date"},
    {"TYER", "", "date"},      {"TSSE", "TSS", "encoder"},     {"TCON", "TCO", "genre"},     {"TRCK", "TRK", "track"},
    {"TPE2", "TP2", "album_artist"}, {"TCOM", "TCM", "composer"}, {"TPOS", "TPA", "disc"}, {"TCOP", "TCR", "copyright"},
};

// The bytes with each 0xFF 0x00 turned back into 0xFF (the unsynchronisation scheme).
std::vector<uint8_t> Resynchronised(ByteView bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes.U8(i));
    if (bytes.U8(i) == 0xFF && bytes.U8(i + 1) == 0x00) ++i;
  }
  return out;
}

uint32_t Syncsafe(ByteView b, size_t at) {
  return uint32_t{b.U8(at)} << 21 | uint32_t{b.U8(at + 1)} << 14 | uint32_t{b.U8(at + 2)} << 7 | b.U8(at + 3);
}

// Where the text in encoding from at ends (at its terminator, or at the end), and where what follows
// the terminator starts.
std::pair<size_t, size_t> TextEnd(ByteView b, size_t at, uint8_t encoding) {
  const bool wide = encoding == 1 || encoding == 2;
  for (size_t i = at; wide ? b.Holds(i, 2) : b.Holds(i, 1); i += wide ? 2 : 1)
    if (wide ? b.Le16(i) == 0 : b.U8(i) == 0) return {i, i + (wide ? 2 : 1)};
  return {b.size(), b.size()};
}

// The text of one field as UTF-8: ISO-8859-1, UTF-16 with a byte order mark, UTF-16BE or UTF-8.
std::string DecodeText(ByteView text, uint8_t encoding) {
  if (encoding == 1 || encoding == 2) {
    bool bigEndian = encoding == 2;
    if (encoding == 1 && text.Holds(0, 2) && (text.Le16(0) == 0xFEFF || text.Le16(0) == 0xFFFE)) {
      bigEndian = text.Le16(0) == 0xFFFE;
      text = text.From(2);
    }
    if (!bigEndian) return Utf16LeToUtf8(text);
    std::vector<uint8_t> swapped(text.size() & ~size_t{1});
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      swapped[i] = text.U8(i + 1);
      swapped[i + 1] = text.U8(i);
    }
    return Utf16LeToUtf8(ByteView(swapped));
  }
  std::string_view raw = text.Text(0, text.size());
  raw = raw.substr(0, raw.find('\0'));
  // ISO-8859-1 is Windows-1252 where they overlap; UTF-8 stays as it is.
  return encoding == 3 ? std::string(raw) : Utf8FromCp1252IfInvalid(raw);
}

// The first text of a text frame (version 2.4 separates several by terminators).
std::string FrameText(ByteView body) {
  const uint8_t encoding = body.U8(0);
  const ByteView text = body.From(1);
  return DecodeText(text.Sub(0, TextEnd(text, 0, encoding).first), encoding);
}

// A genre as versions up to 2.3 write it, "(17)Rock": the text after the number in parentheses
// where there is one, else as it stands.
std::string GenreText(const std::string& genre) {
  const size_t close = genre.find(')');
  if (genre.size() < 3 || genre.front() != '(' || close == std::string::npos || close + 1 == genre.size()) return genre;
  for (size_t i = 1; i < close; ++i)
    if (genre[i] < '0' || genre[i] > '9') return genre;
  return genre.substr(close + 1);
}

const char* TextFrameTag(std::string_view id, bool v22) {
  for (const FrameName& f : kTextFrames)
    if (id == (v22 ? f.id22 : f.id)) return f.tag;
  return nullptr;
}

class FrameWalk {
 public:
  explicit FrameWalk(uint8_t version) : version_(version) {}

  // Reads the frames of bytes (a tag's frames, or a chapter's embedded ones); chapterTitle, when
  // given, takes the first TIT2 instead of the list's tags.
  void Walk(ByteView frames, StreamList& list, std::string* chapterTitle, int depth) {
    const bool v22 = version_ == 2;
    const size_t headerBytes = v22 ? 6 : 10;
    for (size_t at = 0; frames.Holds(at, headerBytes) && framesLeft_-- > 0;) {
      if (frames.U8(at) == 0) return;  // padding
      const std::string_view id = frames.Text(at, v22 ? 3 : 4);
      const uint32_t size = v22 ? frames.Be24(at + 3) : version_ == 4 ? Syncsafe(frames, at + 4) : frames.Be32(at + 4);
      if (!frames.Holds(at + headerBytes, size)) return;  // cut off by the bytes read
      ByteView body = frames.Sub(at + headerBytes, size);
      at += headerBytes + size;
      std::vector<uint8_t> resynced;
      if (!v22 && !Body(frames.U8(at - size - 1), body, resynced)) continue;
      Frame(id, body, list, chapterTitle, depth);
    }
  }

 private:
  // The frame's body past its flags' extra bytes, resynchronised where the flags say; false for
  // a compressed or encrypted frame, which is passed over.
  bool Body(uint8_t formatFlags, ByteView& body, std::vector<uint8_t>& resynced) const {
    if (version_ == 4) {
      if (formatFlags & 0x0C) return false;
      if (formatFlags & 0x40) body = body.From(1);
      if (formatFlags & 0x01) body = body.From(4);
      if (formatFlags & 0x02) {
        resynced = Resynchronised(body);
        body = ByteView(resynced);
      }
    } else {
      if (formatFlags & 0xC0) return false;
      if (formatFlags & 0x20) body = body.From(1);
    }
    return true;
  }

  void Frame(std::string_view id, ByteView body, StreamList& list, std::string* chapterTitle, int depth) {
    const bool v22 = version_ == 2;
    if (const char* tag = TextFrameTag(id, v22)) {
      if (chapterTitle) {
        if (chapterTitle->empty() && std::string_view(tag) == "title") *chapterTitle = FrameText(body);
      } else if (std::string_view(tag) == "genre") {
        list.SetTag(tag, GenreText(FrameText(body)));
      } else {
        list.SetTag(tag, FrameText(body));
      }
    } else if (id == (v22 ? "COM" : "COMM") && !chapterTitle) {
      // Encoding, language, a short description, then the text.
      const uint8_t encoding = body.U8(0);
      const size_t textAt = TextEnd(body, 4, encoding).second;
      list.SetTag("comment", DecodeText(body.From(textAt), encoding));
    } else if (id == (v22 ? "TXX" : "TXXX") && !chapterTitle) {
      // A text of the user's own: encoding, a description that names it, then the text.
      const uint8_t encoding = body.U8(0);
      const auto [descriptionEnd, textAt] = TextEnd(body, 1, encoding);
      list.SetTag(DecodeText(body.Sub(1, descriptionEnd - 1), encoding), DecodeText(body.From(textAt), encoding));
    } else if (id == (v22 ? "PIC" : "APIC")) {
      list.coverArt = true;
    } else if (id == "CHAP" && depth == 0 && !v22) {
      // An element id, start and end in milliseconds, byte offsets, then frames of its own.
      const size_t timesAt = TextEnd(body, 0, 0).second;
      if (!body.Holds(timesAt, 16)) return;
      std::string title;
      Walk(body.From(timesAt + 16), list, &title, depth + 1);
      list.AddChapter(body.Be32(timesAt), body.Be32(timesAt + 4), title);
    }
  }

  uint8_t version_;
  int framesLeft_ = kMaxFrames;
};

std::string Id3v1Field(ByteView tag, size_t at, size_t n) {
  std::string_view text = tag.Text(at, n);
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return Utf8FromCp1252IfInvalid(text);
}

}  // namespace

void ReadId3v2Tags(ByteView bytes, StreamList& list) {
  const uint64_t tagBytes = Id3v2TagSize(bytes);
  const uint8_t version = bytes.U8(3);
  if (tagBytes == 0 || version < 2 || version > 4) return;
  const uint8_t flags = bytes.U8(5);
  ByteView body = bytes.Sub(kHeaderBytes, static_cast<size_t>(std::min<uint64_t>(tagBytes - kHeaderBytes, bytes.size() - kHeaderBytes)));
  // Up to version 2.3 the whole tag is unsynchronised at once, its frame sizes counted after the
  // scheme was undone; version 2.4 marks each frame.
  std::vector<uint8_t> resynced;
  if ((flags & kUnsynchronised) && version < 4) {
    resynced = Resynchronised(body);
    body = ByteView(resynced);
  }
  if ((flags & kExtendedHeader) && version == 3) body = body.From(4 + size_t{body.Be32(0)});
  if ((flags & kExtendedHeader) && version == 4) body = body.From(Syncsafe(body, 0));
  FrameWalk(version).Walk(body, list, nullptr, 0);
}

void ReadId3v1Tag(ByteView tag, StreamList& list) {
  if (!tag.Holds(0, kId3v1TagBytes) || !tag.Equals(0, "TAG")) return;
  list.SetTag("title", Id3v1Field(tag, 3, 30));
  list.SetTag("artist", Id3v1Field(tag, 33, 30));
  list.SetTag("album", Id3v1Field(tag, 63, 30));
  list.SetTag("date", Id3v1Field(tag, 93, 4));
  // ID3v1.1: a zero byte, then the track number, in the comment's last two bytes.
  const bool hasTrack = tag.U8(125) == 0 && tag.U8(126) != 0;
  list.SetTag("comment", Id3v1Field(tag, 97, hasTrack ? 28 : 30));
  if (hasTrack) list.SetTag("track", std::to_string(tag.U8(126)));
}

}  // namespace mv
