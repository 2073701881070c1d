/*
 * Reads the bodies of Tags and Attachments elements by walking their EBML children with nested
 * ForEachEbmlChild callbacks. Tags that target the whole file go into list, under their own names
 * or a common key. Every AttachedFile is counted, and an image named like "cover" marks cover art.
 * Per-track BPS and NUMBER_OF_BYTES values are collected by TrackUID. No state is shared between
 * the three functions; each reads only the bytes it is given.
 */
#include "readers/MatroskaTags.h"

#include <charconv>
#include <string_view>

#include "readers/Ebml.h"

namespace mv {
namespace {

constexpr uint32_t kTag = 0x7373, kTargets = 0x63C0, kTagTrackUid = 0x63C5, kSimpleTag = 0x67C8;
constexpr uint32_t kTagName = 0x45A3, kTagString = 0x4487;
constexpr uint32_t kTagEditionUid = 0x63C9, kTagChapterUid = 0x63C4, kTagAttachmentUid = 0x63C6;
constexpr uint32_t kAttachedFile = 0x61A7, kFileName = 0x466E, kFileMimeType = 0x4660;

// Matroska's tag names that have another common key.
struct KeyName {
  std::string_view tag, key;
};
// Only these four names are renamed; every other TagName reaches SetTag as written. Both date
// names map to "date", so a Tag holding both passes two values for that key, in the order its
// SimpleTags appear.
constexpr KeyName kKeys[] = {{"DATE_RELEASED", "date"}, {"DATE_RECORDED", "date"}, {"PART_NUMBER", "track"},
                             {"LEAD_PERFORMER", "performer"}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // prefix must be lower-case, because bit 0x20 is set only on the text: "Cover.jpg" and
  // "COVER.png" both match "cover".
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] | 0x20) != prefix[i]) return false;
  return true;
}

uint64_t DecimalNumber(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Gives 0 unless the whole text is an unsigned decimal: "1500000" gives 1500000, while "1.5
  // Mb/s", "", a leading sign or a value beyond 64 bits give 0, which callers read as not stated.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void ReadFileTags(ByteView tags, StreamList& list) {
  ForEachEbmlChild(tags, [&](const EbmlElement& tag, ByteView tagBody) {
    if (tag.id != kTag) return;
    // Targets get a pass of their own, finished before any SimpleTag is set, since a Targets
    // element may follow the SimpleTags in a Tag. A UID of 0 names nothing and leaves the tag
    // whole-file.
    bool wholeFile = true;
    ForEachEbmlChild(tagBody, [&](const EbmlElement& e, ByteView body) {
      if (e.id != kTargets) return;
      ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
        const bool names = t.id == kTagTrackUid || t.id == kTagEditionUid || t.id == kTagChapterUid || t.id == kTagAttachmentUid;
        if (names && EbmlUnsigned(value) != 0) wholeFile = false;
      });
    });
    if (!wholeFile) return;
    ForEachEbmlChild(tagBody, [&](const EbmlElement& e, ByteView body) {
      if (e.id != kSimpleTag) return;
      std::string_view name, text;
      ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
        // A SimpleTag without TagString still sets its name, with empty text; a repeated child
        // keeps its last value.
        if (t.id == kTagName) name = EbmlText(value);
        if (t.id == kTagString) text = EbmlText(value);
      });
      for (const KeyName& k : kKeys)
        if (name == k.tag) name = k.key;
      list.SetTag(name, text);
    });
  });
}

void ReadAttachments(ByteView attachments, StreamList& list) {
  ForEachEbmlChild(attachments, [&](const EbmlElement& file, ByteView body) {
    if (file.id != kAttachedFile) return;
    // Counted whether or not the file states a name or MIME type.
    ++list.attachments;
    std::string_view name, mime;
    ForEachEbmlChild(body, [&](const EbmlElement& e, ByteView value) {
      if (e.id == kFileName) name = EbmlText(value);
      if (e.id == kFileMimeType) mime = EbmlText(value);
    });
    // The MIME prefix must match in case; the file name need not.
    if (mime.starts_with("image/") && StartsWithNoCase(name, "cover")) list.coverArt = true;
  });
}

std::vector<TrackStatistics> ReadTrackStatistics(ByteView tags) {
  std::vector<TrackStatistics> found;
  ForEachEbmlChild(tags, [&](const EbmlElement& tag, ByteView tagBody) {
    if (tag.id != kTag) return;
    TrackStatistics s;
    ForEachEbmlChild(tagBody, [&](const EbmlElement& e, ByteView body) {
      if (e.id == kTargets) {
        ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
          // A Tag with several TrackUIDs keeps the last one.
          if (t.id == kTagTrackUid) s.trackUid = EbmlUnsigned(value);
        });
      } else if (e.id == kSimpleTag) {
        std::string_view name, text;
        ForEachEbmlChild(body, [&](const EbmlElement& t, ByteView value) {
          if (t.id == kTagName) name = EbmlText(value);
          if (t.id == kTagString) text = EbmlText(value);
        });
        // Worked: BPS "640000" stores 640000; "640 kb/s" stores 0 and counts as not stated.
        if (name == "BPS") s.bitsPerSecond = DecimalNumber(text);
        if (name == "NUMBER_OF_BYTES") s.bytes = DecimalNumber(text);
      }
    });
    // A tag without a track target speaks of the whole file.
    if (s.trackUid != 0 && (s.bitsPerSecond != 0 || s.bytes != 0)) found.push_back(s);
  });
  return found;
}

}  // namespace mv
