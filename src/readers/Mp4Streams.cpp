/*
 * Turns each parsed track of a movie into one listed stream, in the movie's track order.
 * ListMp4Tracks picks the kind from the handler, with chapter tracks forced to Data, and names the
 * coding from the sample entry's code or the audio format tag. It then decodes the mdhd language
 * and, for video or audio, fills in the picture or sound fields. Bit rates come from the summed
 * sample bytes over the media duration when all three are known, else from the rate the entry
 * states.
 */
#include "readers/Mp4Streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "readers/ColourCodes.h"
#include "readers/IsoBox.h"

namespace mv {
namespace {

// The first Macintosh language codes (QuickTime's mdhd below 0x400) as ISO 639-2 codes.
constexpr const char* kMacLanguages[] = {"eng", "fra", "ger", "ita", "dut", "sve", "spa", "dan",
                                         "por", "nor", "heb", "jpn", "ara", "fin", "gre", "ice",
                                         "mlt", "tur", "hr ", "chi", "urd", "hin", "tha", "kor"};

// A chapter track is Data whatever its handler, so a text-handler chapter track is never listed as
// a subtitle.
MediaKind KindOf(const Mp4Track& track, bool chapterTrack) {
  if (chapterTrack) return MediaKind::Data;
  switch (track.handler) {
    case BoxType('v', 'i', 'd', 'e'): return MediaKind::Video;
    case BoxType('s', 'o', 'u', 'n'): return MediaKind::Audio;
    case BoxType('s', 'b', 't', 'l'): case BoxType('t', 'e', 'x', 't'): case BoxType('s', 'u', 'b', 't'):
    case BoxType('c', 'l', 'c', 'p'): return MediaKind::Subtitle;
    default: return MediaKind::Data;
  }
}

struct CodeName {
  const char* code;
  const char* name;
};
constexpr CodeName kCodes[] = {
    {"avc1", "h264"}, {"avc3", "h264"}, {"hvc1", "hevc"}, {"hev1", "hevc"}, {"av01", "av1"}, {"vp09", "vp9"},
    {"vp08", "vp8"}, {"mp4v", "mpeg4"}, {"jpeg", "mjpeg"}, {"mjpa", "mjpeg"}, {"mjpb", "mjpeg"}, {"s263", "h263"},
    {"h263", "h263"}, {"apcn", "prores"}, {"apch", "prores"}, {"apcs", "prores"}, {"apco", "prores"},
    {"ap4h", "prores"}, {"ap4x", "prores"}, {"tx3g", "mov_text"}, {"text", "mov_text"}, {"wvtt", "webvtt"},
    {"c608", "eia_608"}, {"stpp", "ttml"}, {"alaw", "pcm_alaw"}, {"ulaw", "pcm_mulaw"}, {"raw ", "pcm_u8"},
};

// Audio codings by the format tag the entry (and its esds) named.
struct TagName {
  uint16_t tag;
  const char* name;
};
constexpr TagName kAudioTags[] = {
    {0x00FF, "aac"}, {0x2000, "ac3"}, {0xEAC3, "eac3"}, {0x2001, "dts"}, {0x704F, "opus"}, {0xF1AC, "flac"},
    {0x6C61, "alac"}, {0x0055, "mp3"}, {0x674F, "vorbis"}, {0x0057, "amr_nb"}, {0x0058, "amr_wb"},
};

// PCM whose sample format the entry's bits (and lpcm's flags) tell: twos big-endian, sowt little.
std::string PcmName(const Mp4Track& t) {
  // Example: "twos" with 16 bits gives pcm_s16be, "sowt" with 24 gives pcm_s24le. A bit count
  // outside 8, 16, 24, 32 and 64 yields empty, so CodecName goes on to the tag and code tables.
  const std::string_view code(t.code);
  const unsigned bits = t.bitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64) return "";
  if (code == "twos" || code == "sowt") {
    if (bits == 8) return "pcm_s8";
    return "pcm_s" + std::to_string(bits) + (code == "sowt" ? "le" : "be");
  }
  if (code == "in24" || code == "in32" || code == "fl32" || code == "fl64")
    return std::string("pcm_") + (code[0] == 'f' ? "f" : "s") + std::to_string(bits) + (t.littleEndian ? "le" : "be");
  if (code == "lpcm") {
    // format flags: 1 float, 2 big-endian, 4 signed integer
    const bool isFloat = t.lpcmFlags & 1, big = t.lpcmFlags & 2, isSigned = t.lpcmFlags & 4;
    if (bits == 8) return isSigned ? "pcm_s8" : "pcm_u8";
    return std::string("pcm_") + (isFloat ? "f" : isSigned ? "s" : "u") + std::to_string(bits) + (big ? "be" : "le");
  }
  return "";
}

std::string CodecName(const Mp4Track& t, MediaKind kind) {
  const std::string_view code(t.code);
  if (kind == MediaKind::Audio) {
    // PCM is tried before the tag table, and audio still falls through to kCodes, which is where
    // alaw, ulaw and "raw " are named.
    if (std::string pcm = PcmName(t); !pcm.empty()) return pcm;
    for (const TagName& e : kAudioTags)
      if (e.tag == t.formatTag) return e.name;
  }
  for (const CodeName& e : kCodes)
    if (code == e.code) return e.name;
  return "";
}

// The degrees clockwise the display matrix turns the picture: quarter turns only (a = d = 0 or
// b = c = 0, with the signs of a rotation); 0 for others (mirrors, shears, scaling alone).
int16_t RotationOf(const int32_t (&m)[4]) {
  // Example: {0, 0x10000, -0x10000, 0} has a = d = 0, b > 0 and c < 0, so it gives 90.
  const int32_t a = m[0], b = m[1], c = m[2], d = m[3];
  if (b == 0 && c == 0 && a > 0 && d > 0) return 0;
  if (b == 0 && c == 0 && a < 0 && d < 0) return 180;
  if (a == 0 && d == 0 && b > 0 && c < 0) return 90;
  if (a == 0 && d == 0 && b < 0 && c > 0) return 270;
  return 0;
}

// Caps at UINT32_MAX instead of wrapping when a 64-bit product is narrowed.
uint32_t Clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); }

// Bits per second of the samples over the track's duration, else what the entry states.
uint32_t SampleBitRate(const Mp4Track& t) {
  // Example: 1,000,000 sample bytes over a duration of 90000 at timescale 90000 give 8,000,000
  // bits per second.
  if (t.sampleBytes == 0 || t.duration == 0 || t.timescale == 0) return t.averageBitRate;
  return Mp4RatePerSecond(static_cast<double>(t.sampleBytes) * 8, t.duration, t.timescale);
}

// Example of the track header fallback: a coded size of 1440x1080 with a display size of 1920x1080
// gives 1920*1080 != 1080*1440, so the aspect is set to 1920:1080, which reduces to 16:9.
void SetAspect(uint64_t num, uint64_t den, MediaStream& s) {
  if (num == 0 || den == 0) return;
  // Reducing by the gcd keeps the pair small. Example: pasp 4:3 on 1920x1080 gives 7680:3240,
  // which has a gcd of 120, so 64:27.
  const uint64_t common = std::gcd(num, den);
  s.displayAspectNum = Clamp32(num / common);
  s.displayAspectDen = Clamp32(den / common);
}

void FillVideo(const Mp4Track& t, MediaStream& s) {
  std::memcpy(s.fourCC, t.code, sizeof s.fourCC);
  // Coded size first; the track header's display size only stands in when the entry gave 0.
  s.width = t.width != 0 ? t.width : static_cast<int32_t>(t.displayWidth);
  s.height = t.height != 0 ? t.height : static_cast<int32_t>(t.displayHeight);
  // The pixel aspect of pasp, else the track header's display size when its shape differs.
  if (t.hSpacing != 0 && t.vSpacing != 0 && t.hSpacing != t.vSpacing)
    SetAspect(uint64_t(s.width) * t.hSpacing, uint64_t(s.height) * t.vSpacing, s);
  else if (t.displayHeight != 0 && s.height != 0 && uint64_t{t.displayWidth} * uint32_t(s.height) != uint64_t{t.displayHeight} * uint32_t(s.width))
    SetAspect(t.displayWidth, t.displayHeight, s);
  s.frameRateMilli = Mp4FrameRateMilli(t);
  // Profile, level and depth only count when a configuration box was read. Colour is checked on
  // its own below, since it can be stated without them.
  if (t.configRead) {
    s.profile = t.config.profile;
    s.level = t.config.level;
    s.bitDepth = t.config.bitDepth;
  }
  if (t.config.statesColour) {
    s.colourPrimaries = ColourPrimariesName(t.config.colourPrimaries);
    s.transfer = TransferName(t.config.transfer);
    s.matrix = MatrixName(t.config.matrix);
  }
  s.rotation = RotationOf(t.matrix);
  s.bitRate = SampleBitRate(t);
}

// Relies on s.codec already being set, which ListMp4Tracks does before calling it.
void FillAudio(const Mp4Track& t, MediaStream& s) {
  s.formatTag = t.formatTag;
  s.channels = t.channels;
  s.sampleRate = t.sampleRate;
  if (!s.codec.starts_with("pcm_")) {
    s.bitRate = SampleBitRate(t);
    return;
  }
  // PCM's rate follows from its format: 48000 Hz x 2 channels x 16 bits = 1,536,000 bits per
  // second.
  s.bitDepth = static_cast<uint8_t>(t.bitsPerSample);
  s.bitRate = Clamp32(uint64_t{t.sampleRate} * t.channels * t.bitsPerSample);
}

}  // namespace

std::string Mp4LanguageText(uint16_t packed) {
  // Macintosh codes 24 to 0x3FF are past the table and give empty.
  if (packed < 0x400) return packed < std::size(kMacLanguages) ? kMacLanguages[packed] : "";
  if (packed == 0x7FFF) return "";
  std::string text(3, ' ');
  for (int i = 0; i < 3; ++i) {
    // Example: 0x55C4 splits into 21, 14 and 4, which give "und". A field of 0 or above 26 makes
    // the whole result empty.
    const unsigned letter = (packed >> (10 - 5 * i)) & 0x1F;
    if (letter < 1 || letter > 26) return "";
    text[i] = static_cast<char>(0x60 + letter);
  }
  return text;
}

void ListMp4Tracks(const Mp4Movie& movie, StreamList& list) {
  for (const Mp4Track& t : movie.tracks) {
    const bool chapterTrack = std::find(movie.chapterTracks.begin(), movie.chapterTracks.end(), t.id) != movie.chapterTracks.end();
    MediaStream& s = list.AddStream(KindOf(t, chapterTrack));
    s.id = t.id;
    s.codecTag = t.code;
    // Chapter tracks get no codec name, even when their entry code is in kCodes.
    s.codec = chapterTrack ? "" : CodecName(t, s.kind);
    s.language = Mp4LanguageText(t.language);
    // The udta name is preferred over the hdlr name.
    s.title = t.name.empty() ? t.handlerName : t.name;
    // tkhd flag bit 0 is reported as the default flag.
    s.isDefault = (t.headerFlags & 1) != 0;
    if (s.kind == MediaKind::Video) FillVideo(t, s);
    if (s.kind == MediaKind::Audio) FillAudio(t, s);
  }
}

}  // namespace mv
