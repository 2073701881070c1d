#include "readers/ContainerTable.h"

#include <string_view>

#include "readers/AsfReader.h"
#include "readers/AudioTags.h"
#include "readers/AviReader.h"
#include "readers/DvReader.h"
#include "readers/FlacReader.h"
#include "readers/FlvReader.h"
#include "readers/FrameSyncReaders.h"
#include "readers/MatroskaReader.h"
#include "readers/Mp4Reader.h"
#include "readers/MpegAudioReader.h"
#include "readers/MpegReader.h"
#include "readers/MpegResync.h"
#include "readers/OggReader.h"
#include "readers/PlaybackProbe.h"
#include "readers/RealAudioReader.h"
#include "readers/RealMediaReader.h"
#include "readers/TsReader.h"
#include "readers/VideoCdReader.h"
#include "readers/WavReader.h"

namespace mv {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kAviExtensions[] = {".avi"sv, ".divx"sv};
constexpr std::string_view kMpegExtensions[] = {".mpg"sv, ".mpeg"sv, ".mpe"sv, ".m1v"sv, ".m2v"sv, ".mpv"sv, ".vob"sv, ".ps"sv, ".m2p"sv};
constexpr std::string_view kVideoCdExtensions[] = {".dat"sv};
constexpr std::string_view kOggExtensions[] = {".ogg"sv, ".ogm"sv, ".ogv"sv, ".oga"sv, ".opus"sv, ".spx"sv};
constexpr std::string_view kRealMediaExtensions[] = {".rm"sv, ".rmvb"sv};
constexpr std::string_view kRealAudioExtensions[] = {".ra"sv};
constexpr std::string_view kDvExtensions[] = {".dv"sv, ".dif"sv};
constexpr std::string_view kAsfExtensions[] = {".asf"sv, ".wmv"sv, ".wma"sv};
constexpr std::string_view kMp3Extensions[] = {".mp3"sv, ".mp2"sv, ".mp1"sv, ".mpa"sv};
constexpr std::string_view kAacExtensions[] = {".aac"sv, ".adts"sv};
constexpr std::string_view kAc3Extensions[] = {".ac3"sv, ".eac3"sv, ".ec3"sv};
constexpr std::string_view kDtsExtensions[] = {".dts"sv, ".dtshd"sv};
constexpr std::string_view kFlacExtensions[] = {".flac"sv};
constexpr std::string_view kMatroskaExtensions[] = {".mkv"sv, ".mka"sv, ".webm"sv, ".mk3d"sv};
constexpr std::string_view kFlvExtensions[] = {".flv"sv};
constexpr std::string_view kMp4Extensions[] = {".mp4"sv, ".m4v"sv, ".m4a"sv, ".mov"sv, ".3gp"sv, ".3g2"sv};
constexpr std::string_view kTsExtensions[] = {".ts"sv, ".m2ts"sv, ".mts"sv};
constexpr std::string_view kWavExtensions[] = {".wav"sv, ".rf64"sv, ".bwf"sv};

// In the order the signatures are tried; see ContainerDescriptor for what each field does.
constexpr ContainerDescriptor kContainers[] = {
    // Box types at fixed places: a file type box, or an old QuickTime file's first box.
    {.code = kContainerMp4, .name = "MP4", .probe = &IsIsoMediaHead, .extensions = kMp4Extensions, .reader = &GetMp4Info,
     .tailWindow = kMp4TailWindow, .readsEnd = &Mp4ReadsItsEnd},
    {.code = kContainerFlv, .name = "FLV", .signatureWords = {SignatureWord('F', 'L', 'V', '\x01')},
     .extensions = kFlvExtensions, .reader = &GetFlvInfo, .tailWindow = kFlvTailWindow},
    // RIFF, RF64 or BW64 of form WAVE; the RIFF form alone would miss the 64-bit forms.
    {.code = kContainerWav, .name = "WAV", .probe = &IsWavHead, .extensions = kWavExtensions, .reader = &GetWavInfo},
    {.code = kContainerAvi, .name = "AVI", .riffForm = SignatureWord('A', 'V', 'I', ' '),
     .extensions = kAviExtensions, .reader = &GetAviInfo},
    // A video CD track: raw CD sectors around a program stream.
    {.code = kContainerVideoCd, .name = "VCD", .riffForm = SignatureWord('C', 'D', 'X', 'A'),
     .extensions = kVideoCdExtensions, .reader = &GetVideoCdInfo, .tailWindow = kVideoCdTailWindow,
     .headerDumpSpan = 131072, .videoScoreDivisor = 2},
    {.code = kContainerRealMedia, .name = "RMF", .signatureWords = {SignatureWord('.', 'R', 'M', 'F')},
     .extensions = kRealMediaExtensions, .reader = &GetRealMediaInfo},
    {.code = kContainerRealAudio, .name = "RA", .signatureWords = {SignatureWord('.', 'r', 'a', '\xFD')},
     .extensions = kRealAudioExtensions, .reader = &GetRealAudioInfo},
    // The header block of a DIF sequence: section type 0, sequence 0, then DSF (525 or 625 lines).
    {.code = kContainerDv, .name = "DV",
     .signatureWords = {SignatureWord('\x1F', '\x07', '\0', '\x3F'), SignatureWord('\x1F', '\x07', '\0', '\xBF')},
     .extensions = kDvExtensions, .reader = &GetDvInfo},
    {.code = kContainerOgg, .name = "OGG", .signatureWords = {SignatureWord('O', 'g', 'g', 'S')},
     .extensions = kOggExtensions, .reader = &GetOggInfo, .tailWindow = kOggEndBlock},
    {.code = kContainerAsf, .name = "ASF", .signatureWords = {SignatureWord('\x30', '\x26', '\xB2', '\x75')},
     .extensions = kAsfExtensions, .reader = &GetAsfInfo},
    {.code = kContainerMatroska, .name = "MKV", .signatureWords = {SignatureWord('\x1A', '\x45', '\xDF', '\xA3')},
     .extensions = kMatroskaExtensions, .reader = &GetMatroskaInfo},
    // Sync bytes at three packet starts, tested before the word scan: a transport stream's first
    // packets can hold the MPEG words.
    {.code = kContainerTs, .name = "TS", .probe = &ProbeTransportStream, .extensions = kTsExtensions, .reader = &GetTsInfo,
     .tailWindow = kTsTailWindow},
    // A video sequence header starts an elementary stream, a pack header a program stream; a stream
    // whose head was cut has them later in the head.
    {.code = kContainerMpeg, .name = "MPG",
     .signatureWords = {SignatureWord('\0', '\0', '\x01', '\xB3'), SignatureWord('\0', '\0', '\x01', '\xBA')},
     .weakProbe = &ProbeCutMpegStream, .extensions = kMpegExtensions, .reader = &GetMpegInfo, .tailWindow = kMpegTailWindow, .headerDumpSpan = 131072, .videoScoreDivisor = 2},
    // Audio files that may open with an ID3v2 tag: the codings that tell what follows the tag come
    // before MPEG audio, which takes any other file that opens with one.
    {.code = kContainerFlac, .name = "FLAC", .probe = &ProbeFlac, .extensions = kFlacExtensions, .reader = &GetFlacInfo},
    {.code = kContainerAac, .name = "AAC", .probe = &ProbeAdtsAfterId3v2, .weakProbe = &ProbeAdtsFrames,
     .extensions = kAacExtensions, .reader = &GetAdtsInfo},
    {.code = kContainerAc3, .name = "AC3", .probe = &ProbeAc3AfterId3v2, .weakProbe = &ProbeAc3Frames,
     .extensions = kAc3Extensions, .reader = &GetAc3Info},
    {.code = kContainerDts, .name = "DTS", .probe = &ProbeDtsAfterId3v2, .weakProbe = &ProbeDtsFrames,
     .extensions = kDtsExtensions, .reader = &GetDtsInfo},
    {.code = kContainerMp3, .name = "MP3", .probe = &ProbeId3v2, .weakProbe = &ProbeMpegAudioFrames,
     .extensions = kMp3Extensions, .reader = &GetMpegAudioInfo, .tailWindow = kTrailingTagsWindow},
    // Files without a signature that the media framework plays.
    {.code = kContainerDirectShow, .name = "DSH", .reader = &GetDirectShowInfo, .recognisedByFramework = true},
};

}  // namespace

ContainerTable Containers() { return kContainers; }

}  // namespace mv
