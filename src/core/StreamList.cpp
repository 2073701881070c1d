/*
 * Keeps the stream list bounded: each add or set checks its cap before storing, cuts texts with
 * BoundedText, and counts or drops what is over.
 */
#include "core/StreamList.h"

#include <algorithm>
#include <iterator>

#include "text/TextField.h"

namespace mv {

const char* MediaKindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::Video: return "video";
    case MediaKind::Audio: return "audio";
    case MediaKind::Subtitle: return "subtitle";
    case MediaKind::Data: break;
  }
  return "data";
}

const char* DefaultChannelLayout(uint16_t channels) {
  static constexpr const char* kLayouts[] = {"", "mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
  // Indexed by the count: 2 gives "stereo", 6 gives "5.1", and 0 or 9 and up give "".
  return channels < std::size(kLayouts) ? kLayouts[channels] : "";
}

std::string BoundedText(std::string_view text) {
  return std::string(text.substr(0, Utf8CutLength(text, StreamList::kMaxTextBytes)));
}

MediaStream& StreamList::AddStream(MediaKind kind) {
  // The caller still gets a stream to fill, so a reader needs no check of its own. Each overflow
  // resets scratch_, so nothing written to it survives. An earlier reference becomes invalid when
  // a later add grows the vector.
  if (streams.size() >= kMaxStreams) {
    ++droppedStreams;
    scratch_ = MediaStream{};
    scratch_.kind = kind;
    return scratch_;
  }
  MediaStream& added = streams.emplace_back();
  added.kind = kind;
  return added;
}

void StreamList::AddChapter(uint64_t startMilli, uint64_t endMilli, std::string_view title) {
  if (chapters.size() >= kMaxChapters) {
    ++droppedChapters;
    return;
  }
  chapters.push_back({startMilli, endMilli, BoundedText(title)});
}

void StreamList::SetTag(std::string_view key, std::string_view value) {
  if (key.empty() || value.empty() || tags.size() >= kMaxTags) return;
  std::string lower = BoundedText(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  // Duplicates are found after lower-casing, so "Title" after "title" is ignored. Tag's empty
  // answer can mean "not set" because empty values are never stored.
  if (!Tag(lower).empty()) return;
  tags.push_back({std::move(lower), BoundedText(value)});
}

// Compares exactly, so a caller must give the key in lower case to find a stored tag.
std::string_view StreamList::Tag(std::string_view key) const {
  for (const FileTag& tag : tags)
    if (tag.key == key) return tag.value;
  return {};
}

size_t StreamList::Count(MediaKind kind) const {
  return size_t(std::count_if(streams.begin(), streams.end(), [kind](const MediaStream& s) { return s.kind == kind; }));
}

}  // namespace mv
