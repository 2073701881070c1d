/*
 * Builds the fixture by hand: one video stream with every descriptive field set, three AAC audio
 * streams from a table, two subtitles, two chapters, two tags, and the attachment and cover-art
 * markers. The caller owns the returned list.
 */
#include "support/RichStreams.h"

namespace mv::test {

std::unique_ptr<StreamList> RichStreams() {
  auto list = std::make_unique<StreamList>();
  MediaStream& video = list->AddStream(MediaKind::Video);
  video.id = 1;
  video.codec = "hevc";
  video.codecTag = "V_MPEGH/ISO/HEVC";
  video.codecName = "H.265/HEVC";
  video.isDefault = true;
  video.width = 3840;
  video.height = 2160;
  video.displayAspectNum = 16;
  video.displayAspectDen = 9;
  video.frameRateMilli = 23976;
  video.bitDepth = 10;
  video.profile = "Main 10";
  video.level = "5.1";
  video.colourPrimaries = "bt2020";
  video.transfer = "smpte2084";
  video.matrix = "bt2020nc";
  video.rotation = 90;
  video.playback = {Playability::Missing, "", "H.265 (Main 10 Profile) decoder", "gstreamer|1.0|morvelin|H.265 decoder|decoder-video/x-h265",
                    "gstreamer1.0-libav"};
  const struct {
    const char* language;
    const char* title;
    uint16_t channels;
    const char* layout;
  } audio[] = {{"ger", "Deutsch", 6, "5.1"}, {"eng", "English; \"director\"", 2, "stereo"}, {"", "", 1, "mono"}};
  for (const auto& a : audio) {
    MediaStream& s = list->AddStream(MediaKind::Audio);
    // The id comes from the stream count after AddStream. With the video first, this gives 2, 3
    // and 4, which lead into the subtitle ids 5 and 6.
    s.id = static_cast<uint32_t>(list->streams.size());
    s.codec = "aac";
    s.codecTag = "A_AAC";
    s.codecName = "AAC";
    s.language = a.language;
    s.title = a.title;
    s.channels = a.channels;
    s.channelLayout = a.layout;
    s.sampleRate = 48000;
    s.bitRate = 192000;
    s.playback = {Playability::Plays, "avdec_aac", "", "", ""};
  }
  // Index 1 is the first audio stream, so the German track becomes the default audio.
  list->streams[1].isDefault = true;
  MediaStream& srt = list->AddStream(MediaKind::Subtitle);
  srt.id = 5;
  srt.codec = "subrip";
  srt.language = "eng";
  srt.languageBcp47 = "en-GB";
  srt.title = "Signs, \"songs\"\nand more";
  srt.forced = true;
  MediaStream& pgs = list->AddStream(MediaKind::Subtitle);
  pgs.id = 6;
  pgs.codec = "hdmv_pgs_subtitle";
  pgs.language = "fre";
  list->AddChapter(0, 60'000, "Opening");
  // The second chapter has 0 as its second value and no title.
  list->AddChapter(60'000, 0, "");
  list->SetTag("TITLE", "A film");
  list->SetTag("encoder", "Lavf59.27.100");
  list->attachments = 2;
  list->coverArt = true;
  return list;
}

}  // namespace mv::test
