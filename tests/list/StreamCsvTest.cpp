/*
 * Tests the stream CSV export. The header names 23 semicolon-separated columns. Each stream of the
 * row then gets one line ending in CRLF. A field holding a semicolon, a quote or a line break is
 * quoted, with its inner quotes doubled.
 */
#include "list/StreamCsv.h"

#include <gtest/gtest.h>

#include "support/RichStreams.h"

namespace mv {
namespace {

TEST(StreamCsv, WritesALinePerStreamQuotingWhatWouldShiftTheFields) {
  FileRow row;
  // The semicolon in the path forces the file field into quotes on every line.
  row.narrowCaption = "/films/a;b.mkv";
  row.record = std::make_unique<MovieInfo>();
  row.streams = test::RichStreams();
  EXPECT_EQ(StreamCsvHeaderLine(),
            "File;Stream index;Kind;Codec;Codec name;Language;Title;Default;Forced;Width;Height;Frame rate;Bit depth;HDR;"
            "Rotation;Channels;Channel layout;Sample rate;Bit rate;Playable;Decoder;Missing;Package\r\n");
  // A line break inside a quoted title stays a bare \n, while each record ends in \r\n; fields a
  // stream lacks stay empty.
  const std::string expected =
      "\"/films/a;b.mkv\";0;video;hevc;H.265/HEVC;;;1;0;3840;2160;23.976;10;PQ;90;;;;;0;;H.265 (Main 10 Profile) decoder;gstreamer1.0-libav\r\n"
      "\"/films/a;b.mkv\";1;audio;aac;AAC;ger;Deutsch;1;0;;;;;;;6;5.1;48000;192000;1;avdec_aac;;\r\n"
      "\"/films/a;b.mkv\";2;audio;aac;AAC;eng;\"English; \"\"director\"\"\";0;0;;;;;;;2;stereo;48000;192000;1;avdec_aac;;\r\n"
      "\"/films/a;b.mkv\";3;audio;aac;AAC;;;0;0;;;;;;;1;mono;48000;192000;1;avdec_aac;;\r\n"
      "\"/films/a;b.mkv\";4;subtitle;subrip;;eng;\"Signs, \"\"songs\"\"\nand more\";0;1;;;;;;;;;;;;;;\r\n"
      "\"/films/a;b.mkv\";5;subtitle;hdmv_pgs_subtitle;;fre;;0;0;;;;;;;;;;;;;;\r\n";
  EXPECT_EQ(StreamCsvLines(row), expected);

  // With no stream list the row contributes no text at all.
  row.streams.reset();
  EXPECT_EQ(StreamCsvLines(row), "") << "a row without streams has no line";
}

}  // namespace
}  // namespace mv
