/*
 * Turns a stream's coding, as the media probe describes it, into GStreamer caps. It matches in
 * order: the short codec name against a fixed table, then a video FourCC, then an audio format tag
 * through GstCapsCodes. The name table gives the caps demuxers produce, so a decoder whose sink
 * accepts them would be picked in real playback.
 */
#include "sys/linux/gst/GstCodingCaps.h"

#include "sys/CodecChecks.h"
#include "sys/linux/gst/GstCapsCodes.h"

namespace mv::sys::gst {
namespace {

// One row of the name table: the short codec name and the caps text for it.
struct CodecCaps {
  const char* codec;
  const char* caps;
};

// The caps GStreamer's demuxers (Matroska, MP4, MPEG-TS, Ogg) give each coding, with the fields a
// decoder's sink is chosen by; fields the demuxer adds beyond these (stream-format, alignment) fit any
// decoder's template either way. Text subtitles reach the pipeline as plain UTF-8 text, SSA/ASS as
// their own script text.
constexpr CodecCaps kCodecCaps[] = {
    // video
    {"h264", "video/x-h264"},
    {"hevc", "video/x-h265"},
    {"av1", "video/x-av1"},
    {"vp9", "video/x-vp9"},
    {"vp8", "video/x-vp8"},
    {"mpeg1video", "video/mpeg, mpegversion=(int)1, systemstream=(boolean)false"},
    {"mpeg2video", "video/mpeg, mpegversion=(int)2, systemstream=(boolean)false"},
    {"mpeg4", "video/mpeg, mpegversion=(int)4, systemstream=(boolean)false"},
    {"msmpeg4v3", "video/x-msmpeg, msmpegversion=(int)43"},
    {"wmv1", "video/x-wmv, wmvversion=(int)1"},
    {"wmv2", "video/x-wmv, wmvversion=(int)2"},
    {"wmv3", "video/x-wmv, wmvversion=(int)3"},
    {"vc1", "video/x-wmv, wmvversion=(int)3, format=(string)WVC1"},
    {"h263", "video/x-h263, variant=(string)itu"},
    {"flv1", "video/x-flash-video, flvversion=(int)1"},
    {"theora", "video/x-theora"},
    {"mjpeg", "image/jpeg"},
    {"prores", "video/x-prores"},
    {"dvvideo", "video/x-dv, systemstream=(boolean)false"},
    {"ffv1", "video/x-ffv, ffvversion=(int)1"},
    {"rawvideo", "video/x-raw"},
    // audio
    {"aac", "audio/mpeg, mpegversion=(int)4"},
    {"mp3", "audio/mpeg, mpegversion=(int)1, layer=(int)3"},
    {"mp2", "audio/mpeg, mpegversion=(int)1, layer=(int)2"},
    {"mp1", "audio/mpeg, mpegversion=(int)1, layer=(int)1"},
    {"ac3", "audio/x-ac3"},
    {"eac3", "audio/x-eac3"},
    {"dts", "audio/x-dts"},
    {"truehd", "audio/x-true-hd"},
    {"opus", "audio/x-opus"},
    {"vorbis", "audio/x-vorbis"},
    {"flac", "audio/x-flac"},
    {"alac", "audio/x-alac"},
    {"wmav1", "audio/x-wma, wmaversion=(int)1"},
    {"wmav2", "audio/x-wma, wmaversion=(int)2"},
    {"wmapro", "audio/x-wma, wmaversion=(int)3"},
    {"wmalossless", "audio/x-wma, wmaversion=(int)4"},
    {"amr_nb", "audio/AMR"},
    {"amr_wb", "audio/AMR-WB"},
    {"speex", "audio/x-speex"},
    {"pcm_alaw", "audio/x-alaw"},
    {"pcm_mulaw", "audio/x-mulaw"},
    {"adpcm_ima_wav", "audio/x-adpcm, layout=(string)dvi"},
    {"adpcm_ms", "audio/x-adpcm, layout=(string)microsoft"},
    // subtitles
    {"subrip", "text/x-raw, format=(string)utf8"},
    {"mov_text", "text/x-raw, format=(string)utf8"},
    {"text", "text/x-raw, format=(string)utf8"},
    {"ass", "application/x-ass"},
    {"ssa", "application/x-ssa"},
    {"webvtt", "application/x-subtitle-vtt"},
    {"dvd_subtitle", "subpicture/x-dvd"},
    {"hdmv_pgs_subtitle", "subpicture/x-pgs"},
    {"dvb_subtitle", "subpicture/x-dvb"},
    {"dvb_teletext", "application/x-teletext"},
};

}  // namespace

const char* CapsTextOfCodec(std::string_view codec) {
  // Every "pcm_" name except the two companded ones maps to raw audio; for example, "pcm_s16le"
  // gives "audio/x-raw". That is why the table below lists only alaw and mulaw.
  if (codec.starts_with("pcm_") && codec != "pcm_alaw" && codec != "pcm_mulaw") return "audio/x-raw";
  // An exact, case-sensitive comparison. Several names share caps text (subrip, mov_text and text
  // all become UTF-8 text).
  for (const CodecCaps& entry : kCodecCaps)
    if (codec == entry.codec) return entry.caps;
  return nullptr;
}

GstCaps* CapsOfCoding(const CodingQuestion& coding) {
  // A known name wins over the codes, so a stream named "h264" uses the table even when its FourCC
  // would map elsewhere.
  if (const char* text = CapsTextOfCodec(coding.codec)) return gst_caps_from_string(text);
  // The FourCC is used only when it has exactly four characters. An unknown FourCC falls through
  // to the audio check, which never applies to video, so the result is null.
  if (coding.kind == CodingQuestion::Kind::Video && coding.fourCC.size() == 4)
    if (GstCaps* caps = CapsOfFourCC(FourCCFromText(coding.fourCC))) return caps;
  // A format tag of 0 counts as absent.
  if (coding.kind == CodingQuestion::Kind::Audio && coding.formatTag != 0)
    return CapsOfFormatTag(coding.formatTag, nullptr);
  return nullptr;
}

}  // namespace mv::sys::gst
