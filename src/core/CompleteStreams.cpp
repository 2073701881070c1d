/*
 * Walks the stream list once: the first video stream pairs with the record's video fields, and
 * audio streams in order pair with the record's first min(audioCount, 3) audio slots. Only empty
 * fields are filled, so a reader's own values win. Every stream then gets a short codec name from
 * its FourCC or tag, a database name, and, for audio, a default channel layout.
 */
#include "core/CompleteStreams.h"

#include <algorithm>
#include <cstring>

#include "codecdb/CodecDatabase.h"
#include "core/CodecShortNames.h"
#include "text/TextField.h"

namespace mv {
namespace {

bool HasVideo(const MovieInfo& m) { return m.videoFourCC[0] != '\0' || m.width != 0 || m.height != 0; }

void ListFromRecord(const MovieInfo& m, StreamList& list) {
  // The record yields a video stream only when a FourCC or a dimension was read.
  if (HasVideo(m)) {
    MediaStream& video = list.AddStream(MediaKind::Video);
    std::memcpy(video.fourCC, m.videoFourCC, sizeof video.fourCC);
    video.codecTag = GetText(m.videoFourCC);
  }
  // The record has three audio slots: an audioCount of 5 still lists only three audio streams.
  const unsigned slots = std::min<unsigned>(m.audioCount, 3);
  for (unsigned i = 0; i < slots; ++i) {
    MediaStream& audio = list.AddStream(MediaKind::Audio);
    audio.formatTag = m.audio[i].formatTag;
  }
}

void FillVideo(const MovieInfo& m, MediaStream& s) {
  if (s.fourCC[0] == '\0') std::memcpy(s.fourCC, m.videoFourCC, sizeof s.fourCC);
  // Dimensions are copied as a pair, only when both are zero: a stream with width 640 and height 0
  // keeps them.
  if (s.width == 0 && s.height == 0) {
    s.width = m.width;
    s.height = m.height;
  }
  if (s.frameRateMilli == 0) s.frameRateMilli = m.frameRateMilli;
  if (s.codecName.empty()) s.codecName = GetText(m.videoCodecName);
}

void FillAudio(const AudioStreamInfo& a, MediaStream& s) {
  if (s.formatTag == 0) s.formatTag = a.formatTag;
  if (s.channels == 0) s.channels = a.channels;
  if (s.sampleRate == 0) s.sampleRate = a.sampleRate;
  // Bytes per second become bits; skipped when the product would not fit 32 bits, that is above
  // 536870911 bytes per second.
  if (s.bitRate == 0 && a.byteRate <= UINT32_MAX / 8) s.bitRate = a.byteRate * 8;
  if (s.codecName.empty()) s.codecName = GetText(a.codecName);
}

}  // namespace

void CompleteStreams(const MovieInfo& info, StreamList& list) {
  if (list.streams.empty()) ListFromRecord(info, list);
  bool firstVideo = true;
  unsigned audioSlot = 0;
  for (MediaStream& s : list.streams) {
    if (s.kind == MediaKind::Video && firstVideo) {
      firstVideo = false;
      FillVideo(info, s);
    } else if (s.kind == MediaKind::Audio && audioSlot < std::min<unsigned>(info.audioCount, 3)) {
      FillAudio(info.audio[audioSlot++], s);
    }
    if (s.codec.empty() && s.kind == MediaKind::Video && s.fourCC[0] != '\0') s.codec = VideoCodecOfFourCC(s.fourCC);
    if (s.codec.empty() && s.kind == MediaKind::Audio && s.formatTag != 0) s.codec = AudioCodecOfTag(s.formatTag, s.bitDepth);
    // Tried before the audio lookup, so a stream with both a FourCC and a format tag is named as
    // video; a code not in the database gets entry 0's name.
    if (s.codecName.empty() && s.fourCC[0] != '\0') s.codecName = VideoCodecName(s.fourCC);
    if (s.codecName.empty() && s.formatTag != 0) s.codecName = AudioCodecName(s.formatTag);
    if (s.kind == MediaKind::Audio && s.channelLayout.empty()) s.channelLayout = DefaultChannelLayout(s.channels);
  }
}

}  // namespace mv
