#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <cstring>
#include <fstream>

#include "support/Json.h"
#include "list/ExportFields.h"
#include "list/FileRowJson.h"
#include "list/JsonText.h"

namespace mv {
namespace {

// The value of a JSON text; nullopt when it is not JSON.
std::optional<test::Json> ParseJson(const std::string& text) {
  test::Json value = test::Json::Parse(text);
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
    EXPECT_TRUE(ParseJson(JsonString(c.text))) << c.json;
  }
}

TEST(FileRowJson, NamesEveryFieldAsTheEnglishExportHeaderDoes) {
  std::ifstream in(std::string(MORVELIN_DATA_DIR) + "/lang/English.txt");
  std::string header;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("File;Container;", 0) == 0) header = line;
  std::string names;
  for (const ExportField& field : FullExportFields()) names += (names.empty() ? "" : ";") + field.name;
  EXPECT_EQ(names, header);
}

TEST(FileRowJson, TypesTheValuesAndGivesNullForWhatTheFileLacks) {
  FileRow row;
  row.narrowCaption = "a;b.avi";
  row.record = std::make_unique<MovieInfo>();
  MovieInfo& m = *row.record;
  std::strcpy(m.containerName, "AVI");
  m.fileSize = 0xFFFFFFF0u;  // above 2^31: a number, not the export's negative
  m.width = 640;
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
  EXPECT_TRUE(o["Height"].kind() == test::Json::Kind::Null);
  EXPECT_EQ(o["Frame rate"].number(), 23.976);
  EXPECT_EQ(o["A1 tag"].number(), 0x55);
  EXPECT_EQ(o["A1 channels"].number(), 2);
  EXPECT_EQ(o["A1 supported"].number(), 0);
  EXPECT_TRUE(o["A2 supported"].kind() == test::Json::Kind::Null && o["A2 tag"].kind() == test::Json::Kind::Null);
  EXPECT_TRUE(o["Video codec"].kind() == test::Json::Kind::Null && o["Info"].kind() == test::Json::Kind::Null);
  EXPECT_EQ(o["Audio streams"].number(), 1);
  EXPECT_TRUE(o["DRM"].kind() == test::Json::Kind::Bool);
  // The milliseconds only a reader that knew them gave; whole seconds alone make none.
  m.duration = 12;
  EXPECT_TRUE((*ParseJson(FileRowJson(row)))["Duration (ms)"].kind() == test::Json::Kind::Null);
  m.durationMilli = 12'720;
  const std::string text = FileRowJson(row);
  EXPECT_EQ((*ParseJson(text))["Duration (ms)"].number(), 12720);
  EXPECT_NE(text.find(R"j(,"Duration (ms)":12720})j"), std::string::npos) << "after the export's fields: " << text;
  EXPECT_EQ(FailureJson("x\xff", "gone"), R"({"File":"x\udcff","Error":"gone"})");
}

}  // namespace
}  // namespace mv
