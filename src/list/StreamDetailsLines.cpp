/*
 * Builds readable lines for a file's streams and for its chapters and tags. Facts collects
 * non-empty pieces, joins them with commas and blanks out control characters. StreamLine adds the
 * codec, language, title, kind-specific facts, the default and forced words and any missing
 * decoder. It then fills the format text for the stream's kind. ChaptersAndTagsLine lists at most
 * eight chapters and eight tags, with "..." for the rest, and its count also includes chapters the
 * reader dropped.
 */
#include "list/StreamDetailsLines.h"

#include <algorithm>
#include <cstdint>

#include "list/CellText.h"
#include "list/StreamFacts.h"
#include "settings/LangTexts.h"
#include "settings/TextFormat.h"

namespace mv {
namespace {

// A details line stays readable: the chapters and tags after these many are left out ("...").
constexpr size_t kChaptersShown = 8;
constexpr size_t kTagsShown = 8;

// What a line says of a stream, joined with commas; a control character a file's text holds (a line
// break in a title) shows as a blank, so that the line stays one line.
class Facts {
 public:
  void Add(std::string fact) {
    // Empty facts are dropped, so a value the stream lacks leaves no ", ," in the line.
    if (fact.empty()) return;
    for (char& c : fact)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    text_ += (text_.empty() ? "" : ", ") + fact;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string LanguageFact(const MediaStream& s) {
  // The language is shown once when the tag matches or is missing: "German" with "de" gives
  // "German (de)", and only "de" gives "de".
  if (s.languageBcp47.empty() || s.languageBcp47 == s.language) return s.language;
  return s.language.empty() ? s.languageBcp47 : s.language + " (" + s.languageBcp47 + ")";
}

// An empty title stays empty, so Add drops it rather than showing "".
std::string Quoted(const std::string& text) { return text.empty() ? text : "\"" + text + "\""; }

void VideoFacts(const MediaStream& s, Facts& facts) {
  // The size is shown only when both dimensions are known.
  if (s.width > 0 && s.height > 0) facts.Add(std::to_string(s.width) + "x" + std::to_string(s.height));
  facts.Add(DisplayAspectText(s));
  if (s.frameRateMilli != 0) facts.Add(FrameRateText(s.frameRateMilli));
  std::string profile = s.profile;
  // "High" with level "4.1" gives "High L4.1"; a level without a profile gives "L4.1".
  if (!s.level.empty()) profile += (profile.empty() ? "L" : " L") + s.level;
  facts.Add(profile);
  if (s.bitDepth != 0) facts.Add(std::to_string(s.bitDepth) + " bit");
  facts.Add(HdrName(s));
  if (s.rotation != 0) facts.Add(std::to_string(s.rotation) + "\xc2\xb0");  // degrees
}

void AudioFacts(const MediaStream& s, Facts& facts) {
  // The channel layout is preferred, then a count such as "2 ch."; with neither, the empty text is
  // dropped.
  facts.Add(!s.channelLayout.empty() ? s.channelLayout : s.channels != 0 ? std::to_string(s.channels) + " ch." : "");
  if (s.sampleRate != 0) facts.Add(std::to_string(s.sampleRate) + " Hz");
  if (s.bitRate != 0) facts.Add(BitRateText(s.bitRate / 8));
}

std::string StreamLine(size_t number, const MediaStream& s) {
  Facts facts;
  facts.Add(!s.codecName.empty() ? s.codecName : CodecShortName(s));
  facts.Add(LanguageFact(s));
  facts.Add(Quoted(s.title));
  if (s.kind == MediaKind::Video) VideoFacts(s, facts);
  if (s.kind == MediaKind::Audio) AudioFacts(s, facts);
  if (s.isDefault) facts.Add(LangText(TextId::kDefaultStreamWord));
  if (s.forced) facts.Add(LangText(TextId::kForcedStreamWord));
  // A missing decoder shows its package in parentheses when one is known, for example "H.265
  // decoder (gstreamer1.0-libav)".
  if (s.playback.state == Playability::Missing) {
    std::string missing = s.playback.missing;
    if (!s.playback.package.empty()) missing += " (" + s.playback.package + ")";
    facts.Add(FormatText(LangText(TextId::kMissingDecoderFact), {missing}));
  }
  // Any kind other than video, audio or subtitle uses the data stream format.
  const TextId format = s.kind == MediaKind::Video      ? TextId::kVideoStreamLine
                        : s.kind == MediaKind::Audio    ? TextId::kAudioStreamLine
                        : s.kind == MediaKind::Subtitle ? TextId::kSubtitleStreamLine
                                                        : TextId::kDataStreamLine;
  // number counts from 1, because StreamDetailsLines passes i + 1.
  return FormatText(LangText(format), {static_cast<int64_t>(number), facts.Text()});
}

std::string ChaptersAndTagsLine(const StreamList& list) {
  Facts chapters;
  for (size_t i = 0; i < list.chapters.size() && i < kChaptersShown; ++i) {
    const Chapter& c = list.chapters[i];
    // The start is cut to whole seconds and held to the 32-bit range before the cast, so 90500 ms
    // shows as 90 seconds.
    const std::string start = DurationText(static_cast<uint32_t>(std::min<uint64_t>(c.startMilli / 1000, UINT32_MAX)));
    chapters.Add(c.title.empty() ? start : start + " " + c.title);
  }
  if (list.chapters.size() > kChaptersShown) chapters.Add("...");
  Facts tags;
  for (size_t i = 0; i < list.tags.size() && i < kTagsShown; ++i) tags.Add(list.tags[i].key + "=" + list.tags[i].value);
  if (list.tags.size() > kTagsShown) tags.Add("...");
  // Chapters the reader dropped still count, so the number can exceed the chapters listed.
  const size_t count = list.chapters.size() + list.droppedChapters;
  return FormatText(LangText(TextId::kChaptersAndTagsLine),
                    {static_cast<int64_t>(count), chapters.Text().empty() ? "" : "(" + chapters.Text() + ")", tags.Text()});
}

}  // namespace

std::vector<std::string> StreamDetailsLines(const StreamList* streams) {
  std::vector<std::string> lines;
  if (!streams) return lines;
  for (size_t i = 0; i < streams->streams.size(); ++i) lines.push_back(StreamLine(i + 1, streams->streams[i]));
  // The chapters and tags line is added only when there is at least one chapter or tag.
  if (!streams->chapters.empty() || !streams->tags.empty()) lines.push_back(ChaptersAndTagsLine(*streams));
  return lines;
}

}  // namespace mv
