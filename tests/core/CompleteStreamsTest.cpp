// The stream list after a reader: taken from the record's slots when the reader listed none, gaps of
// the listed streams filled from the slot of the same place, short codec names and layouts added.
#include <gtest/gtest.h>

#include "core/CompleteStreams.h"
#include "text/TextField.h"

namespace mv {
namespace {

MovieInfo RecordWithVideoAndFourAudioStreams() {
  MovieInfo m{};
  SetText(m.videoFourCC, "MPG2");
  m.width = 720;
  m.height = 576;
  m.frameRateMilli = 25000;
  m.audioCount = 4;  // one more than the record has slots for
  const uint16_t tags[] = {0x2000, 0x0001, 0x0055};
  const uint16_t channels[] = {6, 2, 1};
  for (int i = 0; i < 3; ++i) {
    m.audio[i].formatTag = tags[i];
    m.audio[i].channels = channels[i];
    m.audio[i].sampleRate = 48000;
    m.audio[i].byteRate = 24000;
  }
  return m;
}

TEST(CompleteStreams, ListsTheRecordsSlotsWhenTheReaderListedNothing) {
  StreamList list;
  CompleteStreams(RecordWithVideoAndFourAudioStreams(), list);
  ASSERT_EQ(list.streams.size(), 4u);  // the fourth audio stream has no slot to be taken from
  const struct {
    MediaKind kind;
    const char* codec;
    uint16_t channels;
    const char* layout;
  } expected[] = {{MediaKind::Video, "mpeg2video", 0, ""},
                  {MediaKind::Audio, "ac3", 6, "5.1"},
                  {MediaKind::Audio, "pcm_s16le", 2, "stereo"},
                  {MediaKind::Audio, "mp3", 1, "mono"}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const MediaStream& s = list.streams[i];
    EXPECT_EQ(s.kind, expected[i].kind);
    EXPECT_EQ(s.codec, expected[i].codec);
    EXPECT_EQ(s.channels, expected[i].channels);
    EXPECT_EQ(s.channelLayout, expected[i].layout);
  }
  EXPECT_EQ(list.streams[0].width, 720);
  EXPECT_EQ(list.streams[0].frameRateMilli, 25000u);
  EXPECT_EQ(list.streams[1].bitRate, 192000u);
}

TEST(CompleteStreams, FillsOnlyTheGapsOfListedStreams) {
  StreamList list;
  MediaStream& subtitle = list.AddStream(MediaKind::Subtitle);
  subtitle.codec = "subrip";
  MediaStream& audio = list.AddStream(MediaKind::Audio);
  audio.codec = "eac3";  // the reader's word stands
  audio.channels = 8;
  audio.language = "ger";
  list.AddStream(MediaKind::Video).width = 1920;  // a size of its own: the record's is not taken

  CompleteStreams(RecordWithVideoAndFourAudioStreams(), list);
  ASSERT_EQ(list.streams.size(), 3u);
  EXPECT_EQ(list.streams[0].codec, "subrip");
  EXPECT_EQ(list.streams[0].channels, 0);
  EXPECT_EQ(list.streams[1].codec, "eac3");
  EXPECT_EQ(list.streams[1].channels, 8);
  EXPECT_EQ(list.streams[1].channelLayout, "7.1");
  EXPECT_EQ(list.streams[1].sampleRate, 48000u);  // the first slot's
  EXPECT_EQ(list.streams[2].width, 1920);
  EXPECT_EQ(list.streams[2].height, 0);
  EXPECT_EQ(list.streams[2].frameRateMilli, 25000u);
  EXPECT_EQ(list.streams[2].codec, "mpeg2video");
}

TEST(StreamList, KeepsItsBounds) {
  StreamList list;
  for (size_t i = 0; i < StreamList::kMaxStreams + 3; ++i) list.AddStream(MediaKind::Audio).channels = 2;
  EXPECT_EQ(list.streams.size(), StreamList::kMaxStreams);
  EXPECT_EQ(list.droppedStreams, 3u);
  list.SetTag("TITLE", std::string(5000, 'x'));
  list.SetTag("title", "second");  // the first value of a key stays
  list.SetTag("artist", "");       // an empty value is not kept
  EXPECT_EQ(list.Tag("title").size(), StreamList::kMaxTextBytes);
  EXPECT_EQ(list.tags.size(), 1u);
  for (size_t i = 0; i < StreamList::kMaxChapters + 1; ++i) list.AddChapter(i, 0, "c");
  EXPECT_EQ(list.chapters.size(), StreamList::kMaxChapters);
  EXPECT_EQ(list.droppedChapters, 1u);
}

}  // namespace
}  // namespace mv
