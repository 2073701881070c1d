/*
 * Turns one TrackEntry's body into a MatroskaTrack, and that record into a listed MediaStream.
 * ParseMatroskaTrackEntry walks the entry's children once, going into Video (with its Colour and
 * Projection) and Audio, and keeps text and CodecPrivate as views into the entry's bytes.
 * ListMatroskaTrack then adds a stream of the kind the track type names and fills the fields every
 * kind shares. It hands video and audio tracks to FillVideo and FillAudio, which branch on the
 * codec name it has already set. Values too large for a stream field are capped at the field's
 * maximum.
 */
#include "readers/MatroskaTrack.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "readers/ColourCodes.h"
#include "readers/Ebml.h"
#include "readers/MatroskaCodecs.h"
#include "readers/VideoConfigRecord.h"

namespace mv {
namespace {

constexpr uint32_t kTrackNumber = 0xD7, kTrackType = 0x83, kCodecId = 0x86, kCodecPrivate = 0x63A2;
constexpr uint32_t kDefaultDuration = 0x23E383, kTrackUid = 0x73C5, kName = 0x536E;
constexpr uint32_t kLanguage = 0x22B59C, kLanguageBcp47 = 0x22B59D, kFlagDefault = 0x88, kFlagForced = 0x55AA;
constexpr uint32_t kVideo = 0xE0, kPixelWidth = 0xB0, kPixelHeight = 0xBA, kDisplayWidth = 0x54B0;
constexpr uint32_t kDisplayHeight = 0x54BA, kDisplayUnit = 0x54B2;
constexpr uint32_t kColour = 0x55B0, kMatrixCoefficients = 0x55B1, kBitsPerChannel = 0x55B2;
constexpr uint32_t kTransferCharacteristics = 0x55BA, kPrimaries = 0x55BB;
constexpr uint32_t kProjection = 0x7670, kProjectionType = 0x7671, kPoseYaw = 0x7673, kPosePitch = 0x7674;
constexpr uint32_t kPoseRoll = 0x7675;
constexpr uint32_t kAudio = 0xE1, kSamplingFrequency = 0xB5, kOutputSamplingFrequency = 0x78B5;
constexpr uint32_t kChannels = 0x9F, kBitDepth = 0x6264;

void ParseColour(ByteView colour, MatroskaTrack& t) {
  ForEachEbmlChild(colour, [&](const EbmlElement& e, ByteView value) {
    if (e.id == kMatrixCoefficients) t.matrix = EbmlUnsigned(value);
    else if (e.id == kBitsPerChannel) t.bitsPerChannel = EbmlUnsigned(value);
    else if (e.id == kTransferCharacteristics) t.transfer = EbmlUnsigned(value);
    else if (e.id == kPrimaries) t.primaries = EbmlUnsigned(value);
  });
}

void ParseProjection(ByteView projection, MatroskaTrack& t) {
  ForEachEbmlChild(projection, [&](const EbmlElement& e, ByteView value) {
    if (e.id == kProjectionType) t.projectionType = EbmlUnsigned(value);
    else if (e.id == kPoseYaw) t.poseYaw = EbmlFloat(value);
    else if (e.id == kPosePitch) t.posePitch = EbmlFloat(value);
    else if (e.id == kPoseRoll) t.poseRoll = EbmlFloat(value);
  });
}

void ParseVideo(ByteView video, MatroskaTrack& t) {
  ForEachEbmlChild(video, [&](const EbmlElement& v, ByteView value) {
    // Every child is read as an unsigned number first; for Colour and Projection, which are parsed
    // from their own children, that number goes unused.
    const uint64_t n = EbmlUnsigned(value);
    if (v.id == kPixelWidth) t.pixelWidth = n;
    else if (v.id == kPixelHeight) t.pixelHeight = n;
    else if (v.id == kDisplayWidth) t.displayWidth = n;
    else if (v.id == kDisplayHeight) t.displayHeight = n;
    else if (v.id == kDisplayUnit) t.displayUnit = n;
    else if (v.id == kColour) ParseColour(value, t);
    else if (v.id == kProjection) ParseProjection(value, t);
  });
}

void ParseAudio(ByteView audio, MatroskaTrack& t) {
  ForEachEbmlChild(audio, [&](const EbmlElement& a, ByteView value) {
    if (a.id == kSamplingFrequency) t.samplingFrequency = EbmlFloat(value);
    else if (a.id == kOutputSamplingFrequency) t.outputSamplingFrequency = EbmlFloat(value);
    else if (a.id == kChannels) t.channels = EbmlUnsigned(value);
    else if (a.id == kBitDepth) t.bitDepth = EbmlUnsigned(value);
  });
}

MediaKind KindOf(uint64_t type) {
  switch (type) {
    case kMatroskaTrackVideo: return MediaKind::Video;
    case kMatroskaTrackAudio: return MediaKind::Audio;
    case kMatroskaTrackSubtitle: return MediaKind::Subtitle;
    default: return MediaKind::Data;
  }
}

// The degrees clockwise that turn the picture upright: a rectangular picture whose pose is only
// rolled is shown turned counter-clockwise by the roll. Other poses and rolls that are not quarter
// turns are not a rotation of the picture.
int16_t RotationOf(const MatroskaTrack& t) {
  if (t.projectionType != 0 || t.poseYaw != 0 || t.posePitch != 0 || !std::isfinite(t.poseRoll)) return 0;
  if (std::abs(t.poseRoll) > 360) return 0;
  const double quarters = std::round(t.poseRoll / 90);
  // A roll within half a degree of a quarter turn counts as that turn: 89.7 counts as 90. A roll
  // of 45 rounds to one quarter but lies 45 away, so it gives 0.
  if (std::abs(t.poseRoll - quarters * 90) > 0.5) return 0;
  // Worked: roll 90 gives quarters 1 and (-1 % 4 + 4) % 4 = 3, so 270. Roll -90 gives 90, 180
  // gives 180 and 360 gives 0. The +4 turns C++'s negative remainder into 0 to 3.
  return static_cast<int16_t>(((-static_cast<int>(quarters) % 4 + 4) % 4) * 90);
}

// Saturates: any value above 2^32 - 1 becomes 2^32 - 1 instead of keeping its low bits.
uint32_t Clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); }

void FillVideo(const MatroskaTrack& t, MediaStream& s) {
  s.width = static_cast<int32_t>(std::min<uint64_t>(t.pixelWidth, INT32_MAX));
  s.height = static_cast<int32_t>(std::min<uint64_t>(t.pixelHeight, INT32_MAX));
  const bool displayIsAspect = t.displayUnit == kMatroskaDisplayPixels || t.displayUnit == kMatroskaDisplayAspect;
  // Other display units and zero sizes leave the aspect unset. Worked: a display of 1920 x 1080
  // has gcd 120, giving 16:9.
  if (displayIsAspect && t.displayWidth != 0 && t.displayHeight != 0) {
    const uint64_t common = std::gcd(t.displayWidth, t.displayHeight);
    s.displayAspectNum = Clamp32(t.displayWidth / common);
    s.displayAspectDen = Clamp32(t.displayHeight / common);
  }
  // DefaultDuration is nanoseconds per frame, so 10^12 divided by it gives frames per thousand
  // seconds, rounded by adding half the divisor first. Worked: 41708333 ns gives 23976 (23.976
  // fps), and 40000000 ns gives 25000.
  if (t.defaultDuration != 0) s.frameRateMilli = Clamp32((1'000'000'000'000ull + t.defaultDuration / 2) / t.defaultDuration);
  const std::string_view fourCC = MatroskaVideoFourCC(t.codecId);
  // At most four characters are copied; a shorter code leaves the remaining bytes of s.fourCC as
  // they were.
  std::copy_n(fourCC.data(), std::min<size_t>(fourCC.size(), 4), s.fourCC);

  VideoConfig config;
  bool parsed = false;
  // s.codec was set by ListMatroskaTrack before this call. Only H.264, HEVC and AV1 have their
  // CodecPrivate parsed, so other codecs leave profile, level and bit depth untouched here.
  if (s.codec == "h264") parsed = ParseAvcConfig(t.codecPrivate, config);
  else if (s.codec == "hevc") parsed = ParseHevcConfig(t.codecPrivate, config);
  else if (s.codec == "av1") parsed = ParseAv1Config(t.codecPrivate, config);
  if (parsed) {
    s.profile = config.profile;
    s.level = config.level;
    s.bitDepth = config.bitDepth;
  }
  // A stated BitsPerChannel of 1 to 16 overrides the configuration's bit depth; 0 and larger
  // values are ignored.
  if (t.bitsPerChannel != 0 && t.bitsPerChannel <= 16) s.bitDepth = static_cast<uint8_t>(t.bitsPerChannel);
  // The Colour element where it states a value, else the configuration's sequence header.
  constexpr uint64_t kUnspecified = 2;
  const bool fromConfig = parsed && config.statesColour;
  // Worked: with no Colour element, primaries stays 2, so an HEVC configuration stating primaries
  // 9 supplies 9. A Colour stating 1 keeps 1 whatever the configuration says. Without a parsed
  // configuration that states colour, the track's own value, even 2, is named.
  s.colourPrimaries = ColourPrimariesName(t.primaries != kUnspecified || !fromConfig ? t.primaries : config.colourPrimaries);
  s.transfer = TransferName(t.transfer != kUnspecified || !fromConfig ? t.transfer : config.transfer);
  s.matrix = MatrixName(t.matrix != kUnspecified || !fromConfig ? t.matrix : config.matrix);
  s.rotation = RotationOf(t);
}

void FillAudio(const MatroskaTrack& t, MediaStream& s) {
  // ACM tracks carry their format in CodecPrivate, so the track's Channels, SamplingFrequency and
  // BitDepth elements are not used for them.
  if (t.codecId == "A_MS/ACM") {
    // A WAVEFORMATEX: wFormatTag, nChannels, nSamplesPerSec.
    s.formatTag = t.codecPrivate.Le16(0);
    s.channels = t.codecPrivate.Le16(2);
    s.sampleRate = t.codecPrivate.Le32(4);
    return;
  }
  s.formatTag = MatroskaAudioTag(t.codecId);
  s.channels = static_cast<uint16_t>(std::min<uint64_t>(t.channels, UINT16_MAX));
  // HE-AAC states the core's rate and the output rate; the listener hears the latter.
  const double rate = t.outputSamplingFrequency > 0 ? t.outputSamplingFrequency : t.samplingFrequency;
  // Rates that are NaN, infinite, 0, negative or not below 2^32 - 1 leave sampleRate untouched;
  // others round to the nearest integer. Worked: HE-AAC stating 24000 and output 48000 gives
  // 48000, and 44099.6 gives 44100.
  if (std::isfinite(rate) && rate > 0 && rate < UINT32_MAX) s.sampleRate = static_cast<uint32_t>(rate + 0.5);
  // Bits per sample mean something for codings that keep the samples; muxers also write the decoder's
  // sample format for lossy ones.
  const bool keepsSamples = s.codec.starts_with("pcm_") || s.codec == "flac" || s.codec == "alac" || s.codec == "truehd";
  // A stated depth of 1 to 64 is kept for these codings only; an AAC or MP3 track stating 16 gets
  // no bit depth here.
  if (keepsSamples && t.bitDepth != 0 && t.bitDepth <= 64) s.bitDepth = static_cast<uint8_t>(t.bitDepth);
}

}  // namespace

MatroskaTrack ParseMatroskaTrackEntry(ByteView entry) {
  MatroskaTrack t;
  // Children are taken in one pass: a repeated element keeps its last value, and any other element
  // is skipped, leaving the defaults in place.
  ForEachEbmlChild(entry, [&](const EbmlElement& e, ByteView body) {
    switch (e.id) {
      case kTrackType: t.type = EbmlUnsigned(body); break;
      case kTrackNumber: t.number = EbmlUnsigned(body); break;
      case kTrackUid: t.uid = EbmlUnsigned(body); break;
      case kCodecId: t.codecId = EbmlText(body); break;
      // CodecPrivate is kept as a view, not copied, so the returned track is usable only while the
      // entry's bytes are.
      case kCodecPrivate: t.codecPrivate = body; break;
      case kDefaultDuration: t.defaultDuration = EbmlUnsigned(body); break;
      case kName: t.name = EbmlText(body); break;
      case kLanguage: t.language = EbmlText(body); break;
      case kLanguageBcp47: t.languageBcp47 = EbmlText(body); break;
      case kFlagDefault: t.flagDefault = EbmlUnsigned(body) != 0; break;
      case kFlagForced: t.flagForced = EbmlUnsigned(body) != 0; break;
      case kVideo: ParseVideo(body, t); break;
      case kAudio: ParseAudio(body, t); break;
      default: break;
    }
  });
  return t;
}

const MediaStream& ListMatroskaTrack(const MatroskaTrack& t, StreamList& list) {
  // Any type value other than video, audio or subtitle, including 0 when TrackType is absent, is
  // listed as data.
  MediaStream& s = list.AddStream(KindOf(t.type));
  s.id = Clamp32(t.number);
  s.codecTag = BoundedText(t.codecId);
  // codec must be set before FillVideo and FillAudio below, which branch on it.
  s.codec = MatroskaCodecName(t.codecId, t.bitDepth);
  // Language's default is "eng"; where LanguageBCP47 is stated, Language is not read.
  s.language = BoundedText(!t.language.empty() ? t.language : t.languageBcp47.empty() ? "eng" : "");
  s.languageBcp47 = BoundedText(t.languageBcp47);
  s.title = BoundedText(t.name);
  s.isDefault = t.flagDefault;
  s.forced = t.flagForced;
  if (s.kind == MediaKind::Video) FillVideo(t, s);
  if (s.kind == MediaKind::Audio) FillAudio(t, s);
  return s;
}

}  // namespace mv
