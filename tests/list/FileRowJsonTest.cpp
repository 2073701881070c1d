/*
 * Tests for the JSON a row is exported as. JsonString escapes text for JSON, passing valid UTF-8
 * through and escaping each invalid byte on its own. FileRowJson writes one object whose first
 * keys are the English export header's fields, in the same order, followed by duration in
 * milliseconds, streams, chapters, tags, attachments and cover art. The tests parse the output
 * with the test JSON reader. Absent values must read as null, while values the analysis did set,
 * including a zero answer, keep their type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <cstring>
#include <fstream>

#include "support/Json.h"
#include "list/ExportFields.h"
#include "list/FileRowJson.h"
#include "list/JsonText.h"
#include "support/RichStreams.h"
#include "text/TextField.h"

namespace mv {
namespace {

// The value of a JSON text; nullopt when it is not JSON.
std::optional<test::Json> ParseJson(const std::string& text) {
  test::Json value = test::Json::Parse(text);
  // A parse that yields Null counts as not JSON.
  if (value.kind() == test::Json::Kind::Null) return std::nullopt;
  return value;
}

TEST(JsonText, EscapesWhatJsonForbidsAndKeepsTheBytesOfForeignFileNames) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"tab\tline\n\x01", R"("tab\u0009line\u000a\u0001")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac\""},  // valid UTF-8 stays
      {"caf\xe9.avi", R"("caf\udce9.avi")"},                           // Latin-1
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82", R"("\udcc0\udcaf \udced\udca0\udc80 \udcf4\udc90\udc80\udc80 \udce2\udc82")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json);
    // Every escaped output must itself parse as JSON.
    EXPECT_TRUE(ParseJson(JsonString(c.text))) << c.json;
  }
}

TEST(FileRowJson, NamesEveryFieldAsTheEnglishExportHeaderDoes) {
  std::ifstream in(std::string(MORVELIN_DATA_DIR) + "/lang/English.txt");
  std::string header;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("File;Container;", 0) == 0) header = line;
  std::string names;
  // The field names joined with ';' must equal that header exactly, order included.
  for (const ExportField& field : FullExportFields()) names += (names.empty() ? "" : ";") + field.name;
  EXPECT_EQ(names, header);
}

TEST(FileRowJson, TypesTheValuesAndGivesNullForWhatTheFileLacks) {
  FileRow row;
  row.narrowCaption = "a;b.avi";
  row.record = std::make_unique<MovieInfo>();
  MovieInfo& m = *row.record;
  std::strcpy(m.containerName, "AVI");
  // 0xFFFFFFF0 is 4294967280 and is written as an unsigned number.
  m.fileSize = 0xFFFFFFF0u;  // above 2^31: a number, not the export's negative
  m.width = 640;
  // 23976 thousandths give 23.976.
  m.frameRateMilli = 23976;
  m.audioCount = 1;
  m.audio[0].formatTag = 0x55;
  m.audio[0].channels = 2;
  m.drm = 1;
  const auto json = ParseJson(FileRowJson(row));
  ASSERT_TRUE(json && json->kind() == test::Json::Kind::Object);
  const test::Json& o = *json;
  EXPECT_EQ(o["File"].text(), "a;b.avi");
  EXPECT_EQ(o["File size"].number(), 4294967280.0);
  EXPECT_EQ(o["Width"].number(), 640);
  // The height was left at 0, so it is written as null.
  EXPECT_TRUE(o["Height"].kind() == test::Json::Kind::Null);
  EXPECT_EQ(o["Frame rate"].number(), 23.976);
  EXPECT_EQ(o["A1 tag"].number(), 0x55);
  EXPECT_EQ(o["A1 channels"].number(), 2);
  // An audio tag is known, so the playback question counts as asked, and its answer of 0 is
  // written as 0.
  EXPECT_EQ(o["A1 supported"].number(), 0);
  // With audioCount 1, every A2 field is null.
  EXPECT_TRUE(o["A2 supported"].kind() == test::Json::Kind::Null && o["A2 tag"].kind() == test::Json::Kind::Null);
  EXPECT_TRUE(o["Video codec"].kind() == test::Json::Kind::Null && o["Info"].kind() == test::Json::Kind::Null);
  EXPECT_EQ(o["Audio streams"].number(), 1);
  EXPECT_TRUE(o["DRM"].kind() == test::Json::Kind::Bool);
  // The milliseconds only a reader that knew them gave; whole seconds alone make none.
  m.duration = 12;
  // Setting only the whole-second duration leaves "Duration (ms)" null.
  EXPECT_TRUE((*ParseJson(FileRowJson(row)))["Duration (ms)"].kind() == test::Json::Kind::Null);
  m.durationMilli = 12'720;
  const std::string text = FileRowJson(row);
  EXPECT_EQ((*ParseJson(text))["Duration (ms)"].number(), 12720);
  // Checks the key order: the export's last field "A2 size", then "Duration (ms)", then "Streams".
  EXPECT_NE(text.find(R"j("A2 size":null,"Duration (ms)":12720,"Streams":)j"), std::string::npos) << "after the export's fields: " << text;
  EXPECT_EQ(FailureJson("x\xff", "gone"), R"({"File":"x\udcff","Error":"gone"})");
}

using test::Json;

bool IsNull(const Json& value) { return value.kind() == Json::Kind::Null; }
// A value as written, strings without their quotes; "null" for null.
std::string Shown(const Json& value) { return IsNull(value) ? "null" : value.text(); }

TEST(FileRowJson, ListsEveryStreamWithTheMembersOfItsKindAfterTheExportsFields) {
  FileRow row;
  row.narrowCaption = "film.mkv";
  row.record = std::make_unique<MovieInfo>();
  row.streams = test::RichStreams();
  const std::string text = FileRowJson(row);
  // "Streams" follows "Duration (ms)", and each stream object starts with Kind and then Id.
  EXPECT_NE(text.find(R"j("Duration (ms)":null,"Streams":[{"Kind":"video","Id":1,)j"), std::string::npos) << text;
  const auto json = ParseJson(text);
  ASSERT_TRUE(json) << text;
  const std::vector<Json>& streams = (*json)["Streams"].items();
  ASSERT_EQ(streams.size(), 6u);

  const Json& video = streams[0];
  EXPECT_EQ(video["Codec"].text(), "hevc");
  EXPECT_EQ(video["Codec tag"].text(), "V_MPEGH/ISO/HEVC");
  EXPECT_EQ(video["Display aspect"].text(), "16:9");
  EXPECT_EQ(video["Frame rate"].number(), 23.976);
  EXPECT_EQ(video["Bit depth"].number(), 10);
  EXPECT_EQ(video["HDR"].text(), "PQ");
  EXPECT_EQ(video["Rotation"].number(), 90);
  EXPECT_EQ(video["Matrix"].text(), "bt2020nc");
  // Playable is a JSON boolean. The video stream is not playable here, and Missing and Package
  // name what is lacking.
  EXPECT_TRUE(video["Playable"].kind() == Json::Kind::Bool && video["Playable"].text() == "false") << text;
  EXPECT_EQ(video["Missing"].text(), "H.265 (Main 10 Profile) decoder");
  EXPECT_EQ(video["Package"].text(), "gstreamer1.0-libav");
  EXPECT_TRUE(IsNull(video["Decoder"]));
  // Audio members read as null on a video stream.
  EXPECT_TRUE(IsNull(video["Language"]) && IsNull(video["Channels"])) << "no audio members on a video stream";

  const struct {
    size_t index;
    const char* kind;
    const char* language;  // "null" for null
    const char* title;
    bool isDefault, forced;
    const char* playable;
  } cases[] = {
      {1, "audio", "ger", "Deutsch", true, false, "true"},
      {2, "audio", "eng", "English; \"director\"", false, false, "true"},
      {3, "audio", "null", "null", false, false, "true"},
      {4, "subtitle", "eng", "Signs, \"songs\"?and more", false, true, "null"},  // the test reader shows \\u000a as ?
      {5, "subtitle", "fre", "null", false, false, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Json& s = streams[c.index];
    EXPECT_EQ(s["Kind"].text(), c.kind);
    EXPECT_EQ(Shown(s["Language"]), c.language);
    EXPECT_EQ(Shown(s["Title"]), c.title);
    EXPECT_EQ(s["Default"].text(), c.isDefault ? "true" : "false");
    EXPECT_EQ(s["Forced"].text(), c.forced ? "true" : "false");
    EXPECT_EQ(Shown(s["Playable"]), c.playable);
    // Video members read as null on audio and subtitle streams.
    EXPECT_TRUE(IsNull(s["Width"]) && IsNull(s["HDR"])) << "no video members";
  }
  EXPECT_EQ(streams[1]["Channel layout"].text(), "5.1");
  EXPECT_EQ(streams[1]["Decoder"].text(), "avdec_aac");
  EXPECT_EQ(streams[1]["Bit rate"].number(), 192000);
  EXPECT_TRUE(IsNull(streams[1]["Bit depth"]));
  EXPECT_EQ(streams[4]["Language (BCP-47)"].text(), "en-GB");
  EXPECT_TRUE(IsNull(streams[4]["Channels"]));

  const std::vector<Json>& chapters = (*json)["Chapters"].items();
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0]["Start (ms)"].number(), 0);
  EXPECT_EQ(chapters[0]["End (ms)"].number(), 60000);
  EXPECT_EQ(chapters[0]["Title"].text(), "Opening");
  // The second chapter has no end and no title, so both are null.
  EXPECT_TRUE(IsNull(chapters[1]["End (ms)"]) && IsNull(chapters[1]["Title"]));
  EXPECT_EQ((*json)["Tags"]["title"].text(), "A film");
  EXPECT_EQ((*json)["Tags"]["encoder"].text(), "Lavf59.27.100");
  EXPECT_EQ((*json)["Attachments"].number(), 2);
  EXPECT_EQ((*json)["Cover art"].text(), "true");
}

TEST(FileRowJson, StreamMembersAreNullWithoutAListAndEmptyForAnEmptyOne) {
  FileRow row;
  row.record = std::make_unique<MovieInfo>();
  auto json = ParseJson(FileRowJson(row));
  ASSERT_TRUE(json);
  // Without a stream list, every member derived from it is null.
  for (const char* key : {"Streams", "Chapters", "Tags", "Attachments", "Cover art"})
    EXPECT_TRUE(IsNull((*json)[key])) << key;
  row.streams = std::make_unique<StreamList>();
  json = ParseJson(FileRowJson(row));
  ASSERT_TRUE(json);
  // An empty stream list gives an empty array, an empty tags object and 0 attachments instead of
  // null.
  EXPECT_TRUE((*json)["Streams"].kind() == Json::Kind::Array && (*json)["Streams"].items().empty());
  EXPECT_TRUE((*json)["Tags"].kind() == Json::Kind::Object && (*json)["Tags"].keys().empty());
  EXPECT_EQ((*json)["Attachments"].number(), 0);
}

// A supported flag is the answer whenever the stream's coding was asked about (0 included), null
// when the file has no such stream or nothing about it could be asked.
TEST(FileRowJson, SupportedFlagsAreTheAnswerOnceAskedAndNullOnlyWhenNothingWasAsked) {
  const struct {
    const char* name;
    const char* fourCC;
    uint16_t videoSupported;
    uint8_t audioOnly;
    uint16_t audioCount, formatTag;
    const char* audioCodec;
    uint16_t audioSupported;
    const char* video;  // expected "Video supported": a number, or "null"
    const char* audio;  // expected "A1 supported"
  } cases[] = {
      {"both asked, no", "H264", 0, 0, 1, 0x55, "", 0, "0", "0"},
      {"both asked, yes", "H264", 1, 0, 1, 0x55, "", 1, "1", "1"},
      {"fast analyse", "H264", 2, 0, 1, 0x55, "", 2, "2", "2"},
      {"audio only", "", 0, 1, 1, 0x55, "", 0, "null", "0"},
      {"audio tag unknown, named by the reader: the playback test asked", "H264", 0, 0, 1, 0, "Opus", 0, "0", "0"},
      {"audio coding unknown: nothing asked", "H264", 0, 0, 1, 0, "", 0, "0", "null"},
      {"audio coding unknown, found by the playback test", "H264", 0, 0, 1, 0, "", 1, "0", "1"},
      {"no audio stream", "H264", 1, 0, 0, 0, "", 0, "1", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileRow row;
    row.record = std::make_unique<MovieInfo>();
    MovieInfo& m = *row.record;
    SetText(m.videoFourCC, c.fourCC);
    m.videoSupported = c.videoSupported;
    m.audioOnly = c.audioOnly;
    m.audioCount = c.audioCount;
    m.audio[0].formatTag = c.formatTag;
    SetText(m.audio[0].codecName, c.audioCodec);
    m.audio[0].supported = c.audioSupported;
    const std::string text = FileRowJson(row);
    // The trailing comma ensures the whole value is matched, so "1" cannot match a longer number.
    EXPECT_NE(text.find(std::string(R"("Video supported":)") + c.video + ","), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(R"("A1 supported":)") + c.audio + ","), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace mv
