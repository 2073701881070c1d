#include "sys/linux/gst/GstDiscover.h"

#include <gst/audio/audio.h>
#include <gst/pbutils/pbutils.h>

#include <limits>

#include "sys/linux/gst/GstByteBudget.h"
#include "sys/linux/gst/GstCapsCodes.h"
#include "sys/linux/gst/GstRef.h"

namespace mv::sys::gst {
namespace {

struct StreamListFree {
  void operator()(GList* list) const { gst_discoverer_stream_info_list_free(list); }
};
using StreamListRef = std::unique_ptr<GList, StreamListFree>;

constexpr uint16_t kWavePcm = 0x0001;

// The detector describes the samples of a file that holds nothing but raw audio (WAV) with the
// container's caps: such a stream is PCM.
bool IsRawContainerStream(const GstCaps* caps) { return caps && IsContainerCaps(caps); }

uint32_t ToUint32(guint value) { return value > std::numeric_limits<uint32_t>::max() ? 0 : uint32_t(value); }

// What names the stream's coding, whether or not a decoder for it is installed: a stream the
// framework cannot decode is still listed with the caps its parser gave it.
void NameCoding(DiscoveredStream& stream, const GstCaps* caps) {
  if (!caps) return;
  if (gchar* description = gst_pb_utils_get_codec_description(caps)) {
    stream.codingName = description;
    g_free(description);
  }
}

DiscoveredStream DescribeVideo(GstDiscovererVideoInfo* video) {
  DiscoveredStream stream;
  stream.kind = StreamKind::Video;
  stream.width = int32_t(std::min<guint>(gst_discoverer_video_info_get_width(video), INT32_MAX));
  stream.height = int32_t(std::min<guint>(gst_discoverer_video_info_get_height(video), INT32_MAX));
  stream.frameRateNum = ToUint32(gst_discoverer_video_info_get_framerate_num(video));
  stream.frameRateDen = ToUint32(gst_discoverer_video_info_get_framerate_denom(video));
  stream.bitRate = ToUint32(gst_discoverer_video_info_get_bitrate(video));
  const CapsRef caps(gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(video)));
  stream.fourCC = FourCCOfCaps(caps.get());
  NameCoding(stream, caps.get());
  return stream;
}

DiscoveredStream DescribeAudio(GstDiscovererAudioInfo* audio) {
  DiscoveredStream stream;
  stream.kind = StreamKind::Audio;
  stream.sampleRate = ToUint32(gst_discoverer_audio_info_get_sample_rate(audio));
  stream.channels = uint16_t(std::min<guint>(gst_discoverer_audio_info_get_channels(audio), UINT16_MAX));
  stream.byteRate = ToUint32(gst_discoverer_audio_info_get_bitrate(audio)) / 8;
  const CapsRef caps(gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(audio)));
  stream.formatTag = WaveTagOfCaps(caps.get());
  if (stream.formatTag == 0 && IsRawContainerStream(caps.get())) stream.formatTag = kWavePcm;
  NameCoding(stream, caps.get());
  // PCM carries no bit rate tag; its rate follows from the sample format.
  GstAudioInfo pcm;
  if (stream.byteRate == 0 && caps && gst_audio_info_from_caps(&pcm, caps.get()))
    stream.byteRate = ToUint32(guint(GST_AUDIO_INFO_BPF(&pcm)) * guint(GST_AUDIO_INFO_RATE(&pcm)));
  return stream;
}

std::string FailureText(GstDiscovererResult result, const GError* error, std::chrono::milliseconds timeout) {
  if (result == GST_DISCOVERER_TIMEOUT)
    return "The media framework did not finish reading the file within " +
           std::to_string(timeout.count() / 1000) + " seconds";
  if (error && error->message && *error->message) return error->message;
  return "The media framework cannot read this file";
}

}  // namespace

DiscoverResult DiscoverUri(const std::string& uri, std::chrono::milliseconds timeout) {
  DiscoverResult result;
  GError* raw = nullptr;
  const GObjectRef<GstDiscoverer> discoverer(gst_discoverer_new(GstClockTime(timeout.count()) * GST_MSECOND, &raw));
  ErrorRef error(raw);
  if (!discoverer) {
    result.error = FailureText(GST_DISCOVERER_ERROR, error.get(), timeout);
    return result;
  }
  raw = nullptr;
  g_signal_connect(discoverer.get(), "source-setup", G_CALLBACK(CapSourceBytes), nullptr);
  const GObjectRef<GstDiscovererInfo> info(gst_discoverer_discover_uri(discoverer.get(), uri.c_str(), &raw));
  error.reset(raw);
  const GstDiscovererResult outcome = info ? gst_discoverer_info_get_result(info.get()) : GST_DISCOVERER_ERROR;
  // Missing plugins leave some streams undecodable, but the detector still lists every stream.
  if (outcome != GST_DISCOVERER_OK && outcome != GST_DISCOVERER_MISSING_PLUGINS) {
    result.error = FailureText(outcome, error.get(), timeout);
    return result;
  }

  const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
  const double seconds = GST_CLOCK_TIME_IS_VALID(duration) ? double(duration) / GST_SECOND : 0.0;
  const StreamListRef streams(gst_discoverer_info_get_stream_list(info.get()));
  for (GList* item = streams.get(); item; item = item->next) {
    auto* stream = static_cast<GstDiscovererStreamInfo*>(item->data);
    // A stream wrapped in another format (A-law inside WAV, audio behind an ID3 tag) is listed as a
    // chain; the last link is the stream itself.
    const GObjectRef<GstDiscovererStreamInfo> inner(gst_discoverer_stream_info_get_next(stream));
    if (inner) continue;
    if (GST_IS_DISCOVERER_VIDEO_INFO(stream))
      result.streams.push_back(DescribeVideo(GST_DISCOVERER_VIDEO_INFO(stream)));
    else if (GST_IS_DISCOVERER_AUDIO_INFO(stream))
      result.streams.push_back(DescribeAudio(GST_DISCOVERER_AUDIO_INFO(stream)));
    else
      continue;
    // The detector knows one length, the file's; every stream takes it.
    result.streams.back().lengthSeconds = seconds;
  }
  result.ok = true;
  return result;
}

}  // namespace mv::sys::gst
