// The tag structures several readers share, built byte by byte: ID3v2 (versions 2.2 to 2.4, the
// encodings, unsynchronisation, chapters) and ID3v1, Vorbis comments and RIFF INFO lists, whole,
// cut off and with lengths that lie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/Id3Tags.h"
#include "readers/RiffInfo.h"
#include "readers/VorbisComment.h"
#include "ReaderTest.h"

namespace mv {
namespace {

using Blob = std::vector<uint8_t>;
using test::Bytes;

uint32_t Syncsafe(uint32_t n) { return (n & 0x7F) | (n << 1 & 0x7F00) | (n << 2 & 0x7F0000) | (n << 3 & 0x7F000000); }

// An ID3v2 frame of version 3 or 4 (the size syncsafe in 4).
Blob Frame(int version, const std::string& id, const Blob& body, uint8_t formatFlags = 0) {
  Bytes b;
  b.text(id).u32be(version == 4 ? Syncsafe(uint32_t(body.size())) : uint32_t(body.size())).u8(0).u8(formatFlags).append(body);
  return b.data();
}
Blob Text(uint8_t encoding, const std::string& bytes) {
  Blob b = {encoding};
  b.insert(b.end(), bytes.begin(), bytes.end());
  return b;
}
Blob Tag(int version, const Blob& frames, uint8_t flags = 0) {
  Bytes b;
  b.text("ID3").u8(uint32_t(version)).u8(0).u8(flags).u32be(Syncsafe(uint32_t(frames.size()))).append(frames);
  return b.data();
}

TEST(TagParsersTest, Id3v2FramesOfEachVersionAndEncoding) {
  // Version 2.4: UTF-8, a TXXX of the user's own, a chapter titled by its own TIT2, a picture.
  Bytes chapter;
  chapter.text("ch0").u8(0).u32be(1500).u32be(4000).u32(0xFFFFFFFF).u32(0xFFFFFFFF).append(
      Frame(4, "TIT2", Text(3, "Kapitel \xC3\xBC")));
  const Blob v24 = Tag(4, test::Concat({Frame(4, "TIT2", Text(3, "T\xC3\xADtulo")), Frame(4, "TXXX", Text(3, std::string("MOOD\0calm", 9))),
                                        Frame(4, "CHAP", chapter.data()), Frame(4, "APIC", Text(0, "image/png")),
                                        Frame(4, "TRCK", Text(3, std::string("5\0" "6", 3)))}));
  StreamList list;
  ReadId3v2Tags(ByteView(v24), list);
  EXPECT_EQ(list.Tag("title"), "T\xC3\xADtulo");
  EXPECT_EQ(list.Tag("mood"), "calm");
  EXPECT_EQ(list.Tag("track"), "5");  // the first of several values
  EXPECT_TRUE(list.coverArt);
  ASSERT_EQ(list.chapters.size(), 1u);
  EXPECT_EQ(list.chapters[0].startMilli, 1500u);
  EXPECT_EQ(list.chapters[0].endMilli, 4000u);
  EXPECT_EQ(list.chapters[0].title, "Kapitel \xC3\xBC");

  // Version 2.3: ISO-8859-1, UTF-16 with either byte order mark, a comment after its description.
  const Blob v23 = Tag(3, test::Concat({Frame(3, "TPE1", Text(0, "M\xFCller")),
                                        Frame(3, "TALB", Text(1, std::string("\xFF\xFE" "A\0l\0", 6))),
                                        Frame(3, "TCON", Text(1, std::string("\xFE\xFF\0J\0a", 6))),
                                        Frame(3, "COMM", Text(0, std::string("engdesc\0The comment", 19))),
                                        Frame(3, "TYER", Text(2, std::string("\0" "1\0" "9", 4)))}));
  list = {};
  ReadId3v2Tags(ByteView(v23), list);
  EXPECT_EQ(list.Tag("artist"), "M\xC3\xBCller");
  EXPECT_EQ(list.Tag("album"), "Al");
  EXPECT_EQ(list.Tag("genre"), "Ja");
  EXPECT_EQ(list.Tag("comment"), "The comment");
  EXPECT_EQ(list.Tag("date"), "19");

  // Genres by number in parentheses, as versions up to 2.3 write them: the text after the number.
  for (const auto& [stored, genre] : {std::pair{"(17)Rock", "Rock"}, {"(17)", "(17)"}, {"Rock (live)", "Rock (live)"}, {"(x)Pop", "(x)Pop"}}) {
    list = {};
    ReadId3v2Tags(ByteView(Tag(3, Frame(3, "TCON", Text(0, stored)))), list);
    EXPECT_EQ(list.Tag("genre"), genre);
  }

  // Version 2.2: three-letter ids and three-byte sizes.
  Bytes v22frames;
  v22frames.text("TT2").u8(0).u16be(4).append(Text(0, "Old")).text("PIC").u8(0).u16be(1).u8(0);
  list = {};
  ReadId3v2Tags(ByteView(Tag(2, v22frames.data())), list);
  EXPECT_EQ(list.Tag("title"), "Old");
  EXPECT_TRUE(list.coverArt);
}

TEST(TagParsersTest, Id3v2UnsynchronisationAndFramesThatLie) {
  // Version 2.3, the whole tag unsynchronised: the frame's 0xFF 0x00 reads as 0xFF, and its size
  // counts the bytes after that.
  const Blob frame = Frame(3, "TIT2", Text(0, "a\xFF" "b"));
  Blob unsynced;
  for (uint8_t byte : frame) {
    unsynced.push_back(byte);
    if (byte == 0xFF) unsynced.push_back(0x00);
  }
  StreamList list;
  ReadId3v2Tags(ByteView(Tag(3, unsynced, 0x80)), list);
  EXPECT_EQ(list.Tag("title"), "a\xC3\xBF" "b");

  Blob cut = Tag(3, test::Concat({Frame(3, "TIT2", Text(0, "first")), Frame(3, "TPE1", Text(0, "second"))}));
  cut.resize(cut.size() - 3);
  // A frame that says it is larger than the tag, a compressed frame, a chapter whose times are cut
  // off, and a tag cut off in its second frame: what lies whole before them is read, nothing past.
  const struct {
    const char* what;
    Blob tag;
    const char* title;
    size_t chapters;
  } cases[] = {
      {"huge frame", Tag(3, test::Concat({Frame(3, "TIT2", Text(0, "kept")), Bytes().text("TALB").u32be(0x7FFFFFF0).u16(0).text("x").data()})),
       "kept", 0},
      {"compressed", Tag(4, test::Concat({Frame(4, "TIT2", Text(0, "zzz"), 0x08), Frame(4, "TIT2", Text(0, "plain"))})), "plain", 0},
      {"chapter cut short", Tag(4, Frame(4, "CHAP", Bytes().text("c").u8(0).u32be(1).data())), "", 0},
      {"cut tag", cut, "first", 0},
      {"not a tag", Blob(20, 0xFF), "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamList l;
    ReadId3v2Tags(ByteView(c.tag), l);
    EXPECT_EQ(l.Tag("title"), c.title);
    EXPECT_EQ(l.Tag("album"), "");
    EXPECT_EQ(l.Tag("artist"), "");
    EXPECT_EQ(l.chapters.size(), c.chapters);
  }
}

TEST(TagParsersTest, Id3v1FillsWhatTheFirstTagLeft) {
  Blob tag(128, 0);
  const auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), tag.begin() + long(at)); };
  put(0, "TAG");
  put(3, "Title padded          ");
  put(33, "Artist");
  put(93, "1999");
  put(97, "Comment");
  tag[126] = 12;  // ID3v1.1: the track after a zero byte
  StreamList list;
  list.SetTag("title", "From ID3v2");
  ReadId3v1Tag(ByteView(tag), list);
  EXPECT_EQ(list.Tag("title"), "From ID3v2");
  EXPECT_EQ(list.Tag("artist"), "Artist");
  EXPECT_EQ(list.Tag("date"), "1999");
  EXPECT_EQ(list.Tag("comment"), "Comment");
  EXPECT_EQ(list.Tag("track"), "12");
  EXPECT_EQ(list.Tag("album"), "");
  StreamList none;
  ReadId3v1Tag(ByteView(tag).Sub(0, 127), none);
  EXPECT_TRUE(none.tags.empty());
}

TEST(TagParsersTest, VorbisCommentsWithLengthsThatLie) {
  const auto comments = [](uint32_t vendorBytes, uint32_t count, const std::vector<std::string>& texts, uint32_t lastLength = 0) {
    Bytes b;
    b.u32(vendorBytes).text("v").u32(count);
    for (const std::string& t : texts) b.u32(uint32_t(t.size())).text(t);
    if (lastLength) b.u32(lastLength).text("ALBUM=never");
    return b.data();
  };
  const struct {
    const char* what;
    Blob bytes;
    const char* title;
    const char* language;
  } cases[] = {
      {"whole", comments(1, 3, {"title=T", "Language=ger", "DESCRIPTION=d"}), "T", "ger"},
      {"count far too large", comments(1, 0xFFFFFFFF, {"TITLE=T"}), "T", ""},
      {"a length past the end", comments(1, 3, {"TITLE=T"}, 0xFFFFFFF0), "T", ""},
      {"vendor length past the end", comments(0xFFFFFFFF, 1, {"TITLE=T"}), "", ""},
      {"no key, empty key", comments(1, 3, {"novalue", "=x", "TITLE=T"}), "T", ""},
      {"nothing", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamList list;
    const VorbisCommentStream said = ReadVorbisComments(ByteView(c.bytes), list);
    EXPECT_EQ(list.Tag("title"), c.title);
    EXPECT_EQ(said.language, c.language);
    EXPECT_EQ(list.Tag("album"), "");
    EXPECT_EQ(list.Tag("language"), "");  // a stream's language, not a tag of the file
  }
  StreamList list;
  ReadVorbisComments(ByteView(comments(1, 1, {"DESCRIPTION=d"})), list);
  EXPECT_EQ(list.Tag("comment"), "d");
}

TEST(TagParsersTest, RiffInfoTextsAndChunksThatLie) {
  Bytes info;
  info.text("INAM").u32(6).text("Title").u8(0).text("IART").u32(5).text(" Art ").u8(0).text("IXYZ").u32(2).text("ok");
  StreamList list;
  ReadRiffInfo(ByteView(info.data()), list);
  EXPECT_EQ(list.Tag("title"), "Title");
  EXPECT_EQ(list.Tag("artist"), "Art");  // padding blanks trimmed, the odd size padded
  EXPECT_EQ(list.Tag("ixyz"), "ok");

  Bytes lying;
  lying.text("ICMT").u32(3).text("abc").u8(0).text("IGNR").u32(0xFFFFFFFF).text("Rock");
  list = {};
  ReadRiffInfo(ByteView(lying.data()), list);
  EXPECT_EQ(list.Tag("comment"), "abc");
  EXPECT_EQ(list.Tag("genre"), "");
}

}  // namespace
}  // namespace mv
