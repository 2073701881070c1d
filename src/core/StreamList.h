#pragma once
// Everything a file holds, stream by stream, beside its record: the record keeps one video and three
// audio slots for the list's columns and the export; this keeps every stream in container order with
// its language, title and flags, the file's tags and chapters, and, per stream, whether this machine
// decodes it. Texts are UTF-8. Zero or an empty text means "not known".
//
// The lists are bounded (kMaxStreams, kMaxChapters, kMaxTags, kMaxTextBytes): a hostile file cannot
// make them grow without end; what is over the bound is counted, not kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

enum class MediaKind : uint8_t { Video, Audio, Subtitle, Data };

// The name of a kind as the script outputs write it: "video", "audio", "subtitle", "data".
const char* MediaKindName(MediaKind kind);

// Whether this machine decodes a stream, as the media framework answered.
enum class Playability : uint8_t { NotAsked, Plays, Missing };

struct StreamPlayback {
  Playability state = Playability::NotAsked;
  std::string element;      // Plays: the framework's element that decodes (or, for subtitles, parses) it
  std::string missing;      // Missing: the framework's description of what is missing ("H.265 decoder")
  std::string installerDetail;  // Missing: the framework's installer detail for the plugin installer
  std::string package;      // Missing: the system package that provides it, where the package indices tell
};

struct MediaStream {
  MediaKind kind = MediaKind::Data;
  uint32_t id = 0;  // the container's number for it: track number, stream number, PID; 0 when it has none
  // The coding as the container names it: a FourCC ("H264"), a codec ID ("V_MPEGH/ISO/HEVC"), a sample
  // entry ("hvc1"), a stream type ("0x1b").
  std::string codecTag;
  // The coding's short common name: "h264", "hevc", "av1", "vp9", "mpeg2video", "aac", "ac3", "opus",
  // "subrip", "ass", "webvtt", "mov_text", "dvd_subtitle", "hdmv_pgs_subtitle", "dvb_subtitle", ...
  std::string codec;
  std::string codecName;  // the codec database's name for it
  // What the codec database and the framework are keyed by: the video FourCC, the audio format tag.
  char fourCC[5] = {};
  uint16_t formatTag = 0;
  std::string language;       // as the container stores it: ISO 639-2 ("ger") or whatever it holds
  std::string languageBcp47;  // where the container gives one ("de-CH")
  std::string title;
  bool isDefault = false;
  bool forced = false;

  // video
  int32_t width = 0;
  int32_t height = 0;
  uint32_t displayAspectNum = 0;  // the display aspect ratio, where it differs from width:height or is stated
  uint32_t displayAspectDen = 0;
  uint32_t frameRateMilli = 0;  // frames per second x 1000
  uint8_t bitDepth = 0;         // video: bits per luma sample; audio: bits per sample where the coding has them
  std::string profile;          // as the bitstream's headers name it ("Main 10", "High")
  std::string level;            // "5.1", "4"
  std::string colourPrimaries;  // "bt709", "bt2020", "bt601"...
  std::string transfer;         // "bt709", "smpte2084" (PQ), "arib-std-b67" (HLG)...
  std::string matrix;           // "bt709", "bt2020nc"...
  int16_t rotation = 0;         // degrees clockwise the picture is turned to show it upright: 0, 90, 180, 270

  // audio
  uint16_t channels = 0;
  std::string channelLayout;  // "mono", "stereo", "5.1"...
  uint32_t sampleRate = 0;
  uint32_t bitRate = 0;  // bits per second

  StreamPlayback playback;
};

struct Chapter {
  uint64_t startMilli = 0;
  uint64_t endMilli = 0;  // 0 when not stated
  std::string title;
};

struct FileTag {
  std::string key;  // lower case: "title", "artist", "album", "date", "encoder", "comment", or as stored
  std::string value;
};

struct StreamList {
  static constexpr size_t kMaxStreams = 128;
  static constexpr size_t kMaxChapters = 512;
  static constexpr size_t kMaxTags = 64;
  static constexpr size_t kMaxTextBytes = 1024;

  std::vector<MediaStream> streams;
  std::vector<Chapter> chapters;
  std::vector<FileTag> tags;
  uint32_t attachments = 0;  // files the container carries that are not streams (fonts, covers)
  bool coverArt = false;     // a picture of the file (cover art), held as an attachment or a tag
  uint32_t droppedStreams = 0;   // streams over kMaxStreams, counted only
  uint32_t droppedChapters = 0;

  // Adds a stream of kind and returns it; over kMaxStreams, a scratch stream that is not kept.
  MediaStream& AddStream(MediaKind kind);
  // Adds a chapter, its title cut to kMaxTextBytes at a character boundary; over kMaxChapters, counted.
  void AddChapter(uint64_t startMilli, uint64_t endMilli, std::string_view title);
  // Sets a tag: key lower-cased, value cut to kMaxTextBytes; a key already set keeps its first value,
  // an empty value is not kept; over kMaxTags, dropped.
  void SetTag(std::string_view key, std::string_view value);
  // The value of a tag, empty when not set.
  std::string_view Tag(std::string_view key) const;
  // The number of kept streams of kind.
  size_t Count(MediaKind kind) const;
  bool empty() const { return streams.empty() && chapters.empty() && tags.empty(); }

 private:
  MediaStream scratch_;
};

// The usual layout of a count of channels where the coding states no other: "mono", "stereo", "2.1",
// "4.0", "5.0", "5.1", "6.1", "7.1"; empty for other counts.
const char* DefaultChannelLayout(uint16_t channels);

// text cut to at most kMaxTextBytes at a UTF-8 character boundary, for the readers' texts.
std::string BoundedText(std::string_view text);

}  // namespace mv
