/*
 * Builds the JSON text for a stream list by concatenating strings. JsonObject collects members
 * after an opening brace, StreamJson and ChapterJson each fill one object, JsonArray joins those
 * objects, and StreamListJsonMembers stitches the arrays, the tags object and the counts together.
 * An unknown value becomes null: Text writes null for an empty string and Number for zero.
 */
#include "list/StreamListJson.h"

#include "list/JsonText.h"
#include "list/StreamFacts.h"

namespace mv {
namespace {

// The members of one object, written as they are added.
class JsonObject {
 public:
  // A comma goes before every member except the first: text_ starts as "{", so a size above 1
  // means a member is already there. The json argument is inserted unescaped, so callers must pass
  // valid JSON text.
  void Raw(const char* key, const std::string& json) {
    text_ += (text_.size() > 1 ? "," : "") + JsonString(key) + ':' + json;
  }
  void Text(const char* key, const std::string& value) { Raw(key, value.empty() ? "null" : JsonString(value)); }
  // A measure: zero means not known.
  void Number(const char* key, uint64_t value) { Raw(key, value != 0 ? std::to_string(value) : "null"); }
  void Flag(const char* key, bool value) { Raw(key, value ? "true" : "false"); }
  std::string Close() { return text_ + '}'; }

 private:
  std::string text_ = "{";
};

// By Playability: not asked, plays, missing.
constexpr const char* kPlayable[] = {"null", "true", "false"};

void AddVideo(const MediaStream& s, JsonObject& o) {
  // A zero or negative width folds into 0, which Number writes as null.
  o.Number("Width", s.width > 0 ? uint64_t(s.width) : 0);
  o.Number("Height", s.height > 0 ? uint64_t(s.height) : 0);
  o.Text("Display aspect", DisplayAspectText(s));
  // Written unquoted, so the rate is a JSON number: 23976 becomes 23.976.
  o.Raw("Frame rate", s.frameRateMilli != 0 ? ThousandthsText(s.frameRateMilli) : "null");
  o.Number("Bit depth", s.bitDepth);
  o.Text("Profile", s.profile);
  o.Text("Level", s.level);
  o.Text("Colour primaries", s.colourPrimaries);
  o.Text("Transfer", s.transfer);
  o.Text("Matrix", s.matrix);
  o.Text("HDR", HdrName(s));
  o.Raw("Rotation", std::to_string(s.rotation));  // 0 is an answer: the picture stands upright
}

void AddAudio(const MediaStream& s, JsonObject& o) {
  o.Number("Channels", s.channels);
  o.Text("Channel layout", s.channelLayout);
  o.Number("Sample rate", s.sampleRate);
  o.Number("Bit depth", s.bitDepth);
  o.Number("Bit rate", s.bitRate);
}

std::string StreamJson(const MediaStream& s) {
  JsonObject o;
  o.Text("Kind", MediaKindName(s.kind));
  o.Number("Id", s.id);
  o.Text("Codec", s.codec);
  o.Text("Codec tag", s.codecTag);
  o.Text("Codec name", s.codecName);
  o.Text("Language", s.language);
  o.Text("Language (BCP-47)", s.languageBcp47);
  o.Text("Title", s.title);
  o.Flag("Default", s.isDefault);
  o.Flag("Forced", s.forced);
  // At most one of these two calls runs, so "Bit depth" is never written twice. Kinds other than
  // video and audio get only the common members.
  if (s.kind == MediaKind::Video) AddVideo(s, o);
  if (s.kind == MediaKind::Audio) AddAudio(s, o);
  o.Raw("Playable", kPlayable[static_cast<size_t>(s.playback.state)]);
  o.Text("Decoder", s.playback.element);
  o.Text("Missing", s.playback.missing);
  o.Text("Package", s.playback.package);
  return o.Close();
}

std::string ChapterJson(const Chapter& c) {
  JsonObject o;
  o.Raw("Start (ms)", std::to_string(c.startMilli));  // a chapter at 0 starts at the beginning
  o.Number("End (ms)", c.endMilli);
  o.Text("Title", c.title);
  return o.Close();
}

// Uses the same first-element test as JsonObject::Raw, so an empty vector gives "[]" and two items
// give "[a,b]".
template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
  std::string array = "[";
  for (const Item& item : items) array += (array.size() > 1 ? "," : "") + write(item);
  return array + ']';
}

}  // namespace

std::string StreamListJsonMembers(const StreamList* list) {
  // Keeps the leading comma of the non-null form, so the caller can append either result after its
  // own members.
  if (!list) return R"(,"Streams":null,"Chapters":null,"Tags":null,"Attachments":null,"Cover art":null)";
  std::string tags = "{";
  // Tags become one object in list order, with both key and value escaped through JsonString.
  for (const FileTag& tag : list->tags) tags += (tags.size() > 1 ? "," : "") + JsonString(tag.key) + ':' + JsonString(tag.value);
  return ',' + JsonString("Streams") + ':' + JsonArray(list->streams, StreamJson) + ',' + JsonString("Chapters") + ':' +
         JsonArray(list->chapters, ChapterJson) + ',' + JsonString("Tags") + ':' + tags + "}," +
         JsonString("Attachments") + ':' + std::to_string(list->attachments) + ',' + JsonString("Cover art") + ':' +
         (list->coverArt ? "true" : "false");
}

}  // namespace mv
