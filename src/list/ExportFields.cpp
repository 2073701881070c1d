/*
 * Builds the table of export fields once. Each entry pairs an English title and a writing kind
 * with a plain function that reads its value from a row, plus the audio slot it applies to. The
 * value helpers mark a field unknown when its text is empty, a measure is zero or its stream is
 * absent, so the writers can print null. The table lists 23 file and video fields, then two groups
 * of ten audio fields built from one template for slots 0 and 1.
 */
#include "list/ExportFields.h"

namespace mv {
namespace {

using Kind = ExportFieldKind;

// The view points into the given text, so the value is usable only while the row it came from
// lives.
ExportValue Text(const char* text) { return {text, 0, text[0] != '\0'}; }
// Counts are always known, zero included: an audio count of 0 is an answer.
ExportValue Count(int64_t value) { return {{}, value, true}; }
// A size, a duration, a rate: zero means the readers did not learn it.
ExportValue Measure(int64_t value, bool streamPresent = true) { return {{}, value, streamPresent && value != 0}; }

uint32_t Kbps(uint32_t byteRate) { return byteRate * 8u / 1000u; }

const MovieInfo& Record(const FileRow& row) { return *row.record; }
// An audio-only record has no video, so its video measures are unknown even when non-zero.
bool HasVideo(const MovieInfo& m) { return m.audioOnly == 0; }
// Slots at or past audioCount are absent: their measures and supported flag are unknown, whatever
// the slot holds.
bool HasAudio(const MovieInfo& m, size_t slot) { return slot < m.audioCount; }
const AudioStreamInfo& Audio(const FileRow& row, size_t slot) { return Record(row).audio[slot]; }

// A supported flag is an answer (1 yes, 0 no, 2 not tested) once something was asked about the
// stream: the video's FourCC, an audio stream's format tag, or the first audio stream's coding by the
// playback test. A stream whose coding no reader learnt was never asked about: its 0 is no answer.
ExportValue VideoSupported(const MovieInfo& m) {
  // Known only for a video record with a non-zero answer or a FourCC; with no FourCC and flag 0
  // the value is unknown.
  return {{}, m.videoSupported, HasVideo(m) && (m.videoSupported != 0 || m.videoFourCC[0] != '\0')};
}
ExportValue AudioSupported(const MovieInfo& m, size_t slot) {
  const AudioStreamInfo& a = m.audio[slot];
  // Slot 0 also counts as asked when it has a codec name; slots 1 and 2 need a non-zero flag or
  // format tag.
  const bool asked = a.supported != 0 || a.formatTag != 0 || (slot == 0 && a.codecName[0] != '\0');
  return {{}, a.supported, HasAudio(m, slot) && asked};
}

std::vector<ExportField> AudioFields(size_t slot) {
  // Slot 0 gives the prefix "A1 ", so the titles read "A1 tag", "A1 codec" and so on.
  const std::string prefix = "A" + std::to_string(slot + 1) + " ";
  // The slot travels in each entry, so the lambdas need no captures and convert to the plain
  // function pointer, reading it as s.
  return {
      {prefix + "tag", Kind::FormatTag,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).formatTag, HasAudio(Record(r), s)); }, slot},
      {prefix + "codec", Kind::QuotedText, [](const FileRow& r, size_t s) { return Text(Audio(r, s).codecName); }, slot},
      {prefix + "link", Kind::Text, [](const FileRow& r, size_t s) { return Text(Audio(r, s).codecUrl); }, slot},
      {prefix + "supported", Kind::Number,
       [](const FileRow& r, size_t s) { return AudioSupported(Record(r), s); }, slot},
      {prefix + "channels", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).channels, HasAudio(Record(r), s)); }, slot},
      {prefix + "samples", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).sampleCount, HasAudio(Record(r), s)); }, slot},
      {prefix + "Hz", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).sampleRate, HasAudio(Record(r), s)); }, slot},
      {prefix + "kbit/s", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Kbps(Audio(r, s).byteRate), HasAudio(Record(r), s)); }, slot},
      {prefix + "duration (s)", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).duration, HasAudio(Record(r), s)); }, slot},
      {prefix + "size", Kind::Number,
       [](const FileRow& r, size_t s) { return Measure(Audio(r, s).size, HasAudio(Record(r), s)); }, slot},
  };
}

std::vector<ExportField> BuildFullExportFields() {
  std::vector<ExportField> fields = {
      {"File", Kind::Text, [](const FileRow& r, size_t) { return Text(r.narrowCaption.c_str()); }},
      {"Container", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).containerName); }},
      {"Date", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).fileDate); }},
      {"Info", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).infoText); }},
      {"File size", Kind::Size, [](const FileRow& r, size_t) { return Count(static_cast<int64_t>(FileSizeBytes(Record(r)))); }},
      {"Calculated size", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).calcSize); }},
      {"Duration (s)", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).duration); }},
      {"Quality", Kind::Number, [](const FileRow& r, size_t) { return Count(Record(r).quality); }},
      {"DRM", Kind::Flag, [](const FileRow& r, size_t) { return Count(Record(r).drm != 0); }},
      {"FourCC", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).videoFourCC); }},
      {"Video codec", Kind::QuotedText, [](const FileRow& r, size_t) { return Text(Record(r).videoCodecName); }},
      {"Video link", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).videoCodecUrl); }},
      {"Video decoder", Kind::Text, [](const FileRow& r, size_t) { return Text(Record(r).videoDriver); }},
      {"Video supported", Kind::Number,
       [](const FileRow& r, size_t) { return VideoSupported(Record(r)); }},
      {"Aspect ratio", Kind::QuotedText, [](const FileRow& r, size_t) { return Text(Record(r).aspectRatioText); }},
      {"Width", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).width, HasVideo(Record(r))); }},
      {"Height", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).height, HasVideo(Record(r))); }},
      {"Frames", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).frameCount, HasVideo(Record(r))); }},
      {"Frame rate", Kind::FrameRate, [](const FileRow& r, size_t) { return Measure(Record(r).frameRateMilli, HasVideo(Record(r))); }},
      {"Video duration (s)", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).videoDuration, HasVideo(Record(r))); }},
      {"Video size", Kind::Number, [](const FileRow& r, size_t) { return Measure(Record(r).videoSize, HasVideo(Record(r))); }},
      {"Video kbit/s", Kind::Number, [](const FileRow& r, size_t) { return Measure(Kbps(Record(r).videoByteRate), HasVideo(Record(r))); }},
      {"Audio streams", Kind::Number, [](const FileRow& r, size_t) { return Count(Record(r).audioCount); }},
  };
  for (size_t slot : {0u, 1u}) {  // the third slot of the record is not exported
    std::vector<ExportField> audio = AudioFields(slot);
    // The audio fields follow the 23 general ones, making 43 in all.
    fields.insert(fields.end(), audio.begin(), audio.end());
  }
  return fields;
}

}  // namespace

const std::vector<ExportField>& FullExportFields() {
  // Built on the first call and shared afterwards; C++ makes the initialization of a
  // function-local static thread-safe.
  static const std::vector<ExportField> fields = BuildFullExportFields();
  return fields;
}

}  // namespace mv
