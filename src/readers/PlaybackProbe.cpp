#include "readers/PlaybackProbe.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/MovieInfo.h"
#include "text/TextField.h"

namespace mv {
namespace {

// Long enough for any healthy local file; a pipeline still not ready by then is stuck.
constexpr std::chrono::milliseconds kRenderTimeout{5000};
constexpr std::chrono::milliseconds kDiscoverTimeout{5000};

constexpr const char* kNoFramework = "This build has no media framework to ask";

std::string FailureText(const std::string& reason) {
  return reason.empty() ? std::string("The media framework cannot open this file") : reason;
}

// Decoder names end in a word such as "decoder": it goes, with the blank before it.
std::string_view CutAtLastBlank(std::string_view name) {
  const size_t blank = name.rfind(' ');
  return blank == std::string_view::npos ? name : name.substr(0, blank);
}

// Whole seconds; lengths the framework could not tell (negative, not a number) count as unknown.
uint32_t WholeSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(seconds);
}

void MarkDecodedAudio(MovieInfo& info, bool nameCodecs, std::string_view name) {
  size_t slot = 0;
  if (nameCodecs) {
    slot = info.audioCount;
    if (info.audioCount < std::numeric_limits<uint16_t>::max()) ++info.audioCount;
    if (slot < std::size(info.audio)) SetText(info.audio[slot].codecName, name);
  }
  if (slot < std::size(info.audio)) info.audio[slot].supported = 1;
}

void FillVideo(MovieInfo& info, const sys::DiscoveredStream& stream) {
  info.videoDuration = WholeSeconds(stream.lengthSeconds);
  info.width = stream.width;
  info.height = stream.height;
  if (stream.frameRateNum != 0 && stream.frameRateDen != 0) {
    const uint64_t milli = uint64_t(stream.frameRateNum) * 1000 / stream.frameRateDen;
    info.frameRateMilli = static_cast<uint32_t>(milli);
  }
  if (stream.bitRate != 0) info.videoByteRate = stream.bitRate >> 3;
  // The playback test may have named the coding already (from the decoder it linked).
  if (info.videoFourCC[0] != '\0' || info.videoCodecName[0] != '\0') return;
  if (stream.fourCC.size() == 4)
    SetText(info.videoFourCC, stream.fourCC);
  else
    SetText(info.videoCodecName, stream.codingName);
}

void FillAudio(AudioStreamInfo& slot, const sys::DiscoveredStream& stream) {
  slot.duration = WholeSeconds(stream.lengthSeconds);
  slot.formatTag = stream.formatTag;
  // Named later from the format tag by the codec database; a coding without a tag by the framework.
  SetText(slot.codecName, stream.formatTag == 0 ? std::string_view(stream.codingName) : std::string_view());
  slot.byteRate = stream.byteRate;
  slot.sampleRate = stream.sampleRate;
  slot.channels = stream.channels;
}

// The streams the framework listed; a container its type detection named (no stream of its own)
// leaves its name in the record's info text.
void Describe(const sys::DiscoverResult& result, MovieInfo& info) {
  // The detector states no byte rate for compressed audio that carries no rate tag (a short MP3):
  // in a file that holds that one stream, its bytes over its length are the rate.
  const bool onlyStream = result.streams.size() == 1;
  bool firstAudio = true;
  for (const sys::DiscoveredStream& stream : result.streams) {
    if (stream.kind == sys::StreamKind::Video) {
      FillVideo(info, stream);
    } else if (stream.kind == sys::StreamKind::Audio) {
      // The detector's count replaces whatever the playback test counted before.
      if (firstAudio) info.audioCount = 0;
      firstAudio = false;
      const size_t slot = info.audioCount;
      if (info.audioCount < std::numeric_limits<uint16_t>::max()) ++info.audioCount;
      if (slot >= std::size(info.audio)) continue;
      FillAudio(info.audio[slot], stream);
      if (onlyStream && stream.byteRate == 0 && stream.lengthSeconds >= 1)
        info.audio[slot].byteRate = static_cast<uint32_t>(info.fileSize / stream.lengthSeconds);
    } else if (stream.kind == sys::StreamKind::Other && info.infoText[0] == '\0') {
      SetText(info.infoText, stream.codingName);
    }
  }
}

}  // namespace

int TestPlayback(const PlaybackProbe& probe, const sys::WidePath& path, MovieInfo& info, bool nameCodecs,
                 std::string& reason) {
  if (!probe.framework) {
    reason = kNoFramework;
    return -1;
  }
  const sys::RenderResult result = probe.framework->Render(path, {kRenderTimeout, probe.skipDecoder});
  if (!result.rendered) {
    reason = FailureText(result.error);
    return -1;
  }

  info.audioOnly = 1;
  for (const sys::RenderedStream& stream : result.streams) {
    if (!stream.decoded) {
      // Only streams that reach a decoder count as supported, yet a video stream without one still
      // names its coding: the row says which codec is missing.
      if (stream.kind == sys::StreamKind::Video && nameCodecs && stream.fourCC.size() == 4)
        SetText(info.videoFourCC, stream.fourCC);
      continue;
    }
    switch (stream.kind) {
      case sys::StreamKind::Video:
        info.audioOnly = 0;
        if (nameCodecs) {
          if (stream.fourCC.size() == 4)
            SetText(info.videoFourCC, stream.fourCC);
          else
            SetText(info.videoCodecName, CutAtLastBlank(stream.decoderName));
        }
        info.videoSupported = 1;
        break;
      case sys::StreamKind::Audio:
        MarkDecodedAudio(info, nameCodecs, CutAtLastBlank(stream.decoderName));
        break;
      case sys::StreamKind::Midi:
        MarkDecodedAudio(info, nameCodecs, "Midi");
        break;
      case sys::StreamKind::Other:
        break;
    }
  }
  return 0;
}

ReadResult GetDirectShowInfo(ReaderContext& context, MovieInfo& info) {
  if (context.identified) {
    Describe(*context.identified, info);
    return {};
  }
  if (!context.framework) return ReadResult::Fail(ReadFailure::kFrameworkFailed, kNoFramework);
  const sys::DiscoverResult result = context.framework->Discover(context.path, kDiscoverTimeout);
  if (!result.ok) return ReadResult::Fail(ReadFailure::kFrameworkFailed, FailureText(result.error));
  Describe(result, info);
  return {};
}

}  // namespace mv
