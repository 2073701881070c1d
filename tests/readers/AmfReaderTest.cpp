// The AMF0 metadata reader on values built byte by byte.
#include "readers/AmfReader.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>

#include "core/ReadContainerFile.h"
#include "readers/FlvMetadata.h"
#include "support/TestSupport.h"

#include "FlvBuilder.h"

namespace mv {
namespace {

using test::Amf;

class AmfReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetGlobalState(); }
  void TearDown() override { test::ResetGlobalState(); }

  // Reads one value from bytes that stand inside a file between other bytes, limited to the bytes
  // given; returns the result and where the source stopped.
  int Read(const Amf& amf, bool element, size_t limit = SIZE_MAX) {
    std::vector<uint8_t> bytes = {0xEE, 0xEE};  // before the value
    bytes.insert(bytes.end(), amf.bytes().begin(), amf.bytes().end());
    bytes.insert(bytes.end(), {0x02, 0x00, 0x05, 'w', 'i', 'd', 't', 'h'});  // after: must stay unread
    file.Close();
    EXPECT_TRUE(file.Open(test::Wide(dir.Write("amf.bin", bytes)), nullptr));
    media.emplace(file);
    cursor.emplace(*media);
    AmfSource source(*cursor, 2, static_cast<int64_t>(std::min(limit, amf.bytes().size())));
    return ReadAmfValue(source, info, element, 0, &tags);
  }

  MovieInfo info{};
  StreamList tags;
  test::TempDir dir;
  sys::File file;
  std::optional<MediaSource> media;
  std::optional<SourceCursor> cursor;
};

TEST_F(AmfReaderTest, ResultsByKindOfValue) {
  struct Case {
    const char* name;
    Amf amf;
    bool element;
    int result;
  };
  const Case cases[] = {
      {"keyed number", Amf().key("x").number(1), false, 0},
      {"array element", Amf().boolean(true), true, 1},
      {"keyed string", Amf().key("s").string("abc"), false, 0},
      {"date", Amf().key("d").date(), false, 0},
      {"reference", Amf().reference(3), true, 1},
      {"object read to its end", Amf().key("o").object().key("a").number(1).objectEnd(), false, 0},
      {"strict array", Amf().key("a").strictArray(2).number(1).string("x"), false, 0},
      {"unknown type (null)", Amf().key("n").null(), false, -1},
      {"unknown type (long string)", Amf().u8(12).u32(3).raw("abc"), true, -1},
      {"short read in the key", Amf().u16(10).raw("abc"), false, -2},
      {"short read in the number", Amf().key("x").u8(0).u32(0), false, -2},
      {"container whose child fails", Amf().key("o").object().key("a").null().objectEnd(), false, 1},
      {"container cut short", Amf().key("o").ecmaArray(5).key("a").number(1), false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.amf, c.element), c.result) << c.name;
  }
}

TEST_F(AmfReaderTest, TextsAreTagsUnderTheirKeys) {
  Amf amf;
  amf.key("onMetaData").ecmaArray(4)
      .key("title").string("A title")
      .key("Encoder").string("Lavf")
      .key("width").number(640)
      .key("comment").string(std::string(200, 'c'))  // longer than the texts the reader keeps
      .objectEnd();
  ASSERT_EQ(Read(amf, false), 0);
  EXPECT_EQ(tags.Tag("title"), "A title");
  EXPECT_EQ(tags.Tag("encoder"), "Lavf");
  EXPECT_EQ(tags.Tag("width"), "");  // numbers are the record's
  EXPECT_EQ(tags.Tag("comment"), "");

  // Texts deeper in the metadata, and those of other script data (cue points), are not the file's.
  tags = {};
  ASSERT_EQ(Read(Amf().key("onMetaData").ecmaArray(1).key("inner").object().key("name").string("deep").objectEnd().objectEnd(), false), 0);
  ASSERT_EQ(Read(Amf().key("onCuePoint").object().key("type").string("event").objectEnd(), false), 0);
  EXPECT_TRUE(tags.tags.empty());
}

TEST_F(AmfReaderTest, KnownKeysAtAnyDepth) {
  Amf amf;
  amf.key("onMetaData").ecmaArray(4)
      .key("width").number(640.9)
      .key("inner").object().key("height").number(480).key("deeper").strictArray(1).object()
          .key("framerate").number(29.97).objectEnd().objectEnd()
      .key("videodatarate").number(800)
      .key("audiosamplerate").boolean(true)
      .objectEnd();
  EXPECT_EQ(Read(amf, false), 0);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.frameRateMilli, 29970u);
  EXPECT_EQ(info.videoByteRate, 100000u);
  EXPECT_EQ(info.audio[0].sampleRate, 1u);  // an integer from a Boolean counts
}

TEST_F(AmfReaderTest, ValuesOfTheWrongKindAreNotUsed) {
  Amf amf;
  amf.key("m").object()
      .key("duration").boolean(true)     // needs a Number
      .key("width").string("640")        // needs an integer
      .key("creator").number(5)          // needs a String
      .key("height").reference(288)      // an integer from a Reference counts
      .key("Width").number(1)            // keys are case-sensitive
      .objectEnd();
  EXPECT_EQ(Read(amf, false), 0);
  EXPECT_EQ(info.duration, 0u);
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(info.infoText[0], '\0');
  EXPECT_EQ(info.height, 288);
}

TEST_F(AmfReaderTest, CreatorTextsAndTheirLengths) {
  const std::string kept(126, 'c');
  Read(Amf().key("m").object().key("metadatacreator").string("tool").key("creator").string(kept).objectEnd(), false);
  EXPECT_EQ(std::string(info.infoText), kept.substr(0, 99));

  info = MovieInfo{};
  Read(Amf().key("m").object().key("creator").string("first").key("metadatacreator").string("second").objectEnd(), false);
  EXPECT_STREQ(info.infoText, "first");  // metadatacreator only fills an empty text

  info = MovieInfo{};
  EXPECT_EQ(Read(Amf().key("m").object().key("creator").string(std::string(127, 'c')).key("width").number(8)
                     .objectEnd(),
                 false),
            0);
  EXPECT_EQ(info.infoText[0], '\0');  // too long to keep: skipped, empty
  EXPECT_EQ(info.width, 8);           // and the reading goes on after it
}

TEST_F(AmfReaderTest, LongKeysAreConsumedAndMatchNothing) {
  const std::string longWidth = "width" + std::string(131, ' ');  // 136 bytes
  Read(Amf().key("m").object().key(longWidth).number(1).key("height").number(2).objectEnd(), false);
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(info.height, 2);
}

// Objects nested levels deep, the innermost holding width = 5, after an entry height = 3.
Amf Nested(int levels) {
  Amf amf;
  amf.key("m").object().key("height").number(3);
  for (int k = 1; k < levels; ++k) amf.key("o").object();
  amf.key("width").number(5);
  for (int k = 0; k < levels; ++k) amf.objectEnd();
  return amf;
}

TEST_F(AmfReaderTest, DeepNestingEndsWithAnErrorInsteadOfTheStack) {
  EXPECT_EQ(Read(Nested(100000), false), kAmfTooDeep);
  EXPECT_EQ(info.height, 3);  // what came before stands
  EXPECT_EQ(info.width, 0);   // nothing of the refused part is read

  info = MovieInfo{};
  EXPECT_EQ(Read(Nested(kMaxAmfDepth + 1), false), kAmfTooDeep);
  EXPECT_EQ(info.width, 0);

  info = MovieInfo{};
  EXPECT_EQ(Read(Nested(kMaxAmfDepth), false), 0);  // the deepest nesting read through
  EXPECT_EQ(info.width, 5);
}

TEST_F(AmfReaderTest, LengthsAndCountsNeverReachPastTheTag) {
  // A string or key that claims more bytes than the tag holds, and huge counts with little data:
  // each ends at the tag's end, and the bytes after it ("width" = 5 as a keyed string) stay unread.
  EXPECT_EQ(Read(Amf().key("creator").u8(2).u16(0xFFFF).raw("abc"), false), -2);
  EXPECT_EQ(Read(Amf().u16(0xFFFF).raw("x"), false), -2);
  EXPECT_EQ(Read(Amf().key("a").strictArray(0xFFFFFFFF).boolean(true).boolean(false), false), 1);
  EXPECT_EQ(Read(Amf().key("a").ecmaArray(0xFFFFFFFF).key("height").number(7), false), 1);
  EXPECT_EQ(info.height, 7);
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(info.infoText[0], '\0');
  // The limit is the tag's length, not the file's.
  EXPECT_EQ(Read(Amf().key("height").number(9), false, 5), -2);
}

TEST_F(AmfReaderTest, NumbersBecomeFieldsSafely) {
  struct Case {
    double number;
    uint32_t low32;
  };
  const Case cases[] = {
      {12.9, 12},
      {-1.5, 0xFFFFFFFFu},
      {4294967296.0 + 7, 7},
      {1e300, 0},  // a multiple of 2^32
      {std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToLow32(c.number), c.low32) << c.number;

  Read(Amf().key("m").object().key("duration").number(9.5).key("width").number(std::nan("")).objectEnd(), false);
  EXPECT_EQ(info.duration, 10u);  // rounded to whole seconds
  EXPECT_EQ(info.width, 0);
}

}  // namespace
}  // namespace mv
