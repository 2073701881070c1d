#include "readers/ContainerTable.h"

#include <string_view>

#include "readers/AsfReader.h"
#include "readers/AviReader.h"
#include "readers/FlvReader.h"
#include "readers/MpegReader.h"
#include "readers/OggReader.h"
#include "readers/PlaybackProbe.h"
#include "readers/RealMediaReader.h"
#include "readers/WavReader.h"

namespace mv {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kAviExtensions[] = {".avi"sv, ".divx"sv};
constexpr std::string_view kMpegExtensions[] = {".mpg"sv, ".mpeg"sv, ".mpe"sv, ".m1v"sv, ".m2v"sv, ".mpv"sv, ".vob"sv};
constexpr std::string_view kOggExtensions[] = {".ogg"sv, ".ogm"sv, ".ogv"sv, ".oga"sv, ".opus"sv, ".spx"sv};
constexpr std::string_view kRealMediaExtensions[] = {".rm"sv, ".rmvb"sv, ".ra"sv};
constexpr std::string_view kAsfExtensions[] = {".asf"sv, ".wmv"sv, ".wma"sv};
constexpr std::string_view kMp3Extensions[] = {".mp3"sv};
constexpr std::string_view kMatroskaExtensions[] = {".mkv"sv, ".mka"sv, ".webm"sv};
constexpr std::string_view kFlvExtensions[] = {".flv"sv};
constexpr std::string_view kWavExtensions[] = {".wav"sv, ".rf64"sv, ".bwf"sv};

// In the order the signatures are tried; see ContainerDescriptor for what each field does.
constexpr ContainerDescriptor kContainers[] = {
    {.code = kContainerFlv, .name = "FLV", .signatureWords = {SignatureWord('F', 'L', 'V', '\x01')},
     .extensions = kFlvExtensions, .reader = &GetFlvInfo},
    // RIFF, RF64 or BW64 of form WAVE; the RIFF form alone would miss the 64-bit forms.
    {.code = kContainerWav, .name = "WAV", .probe = &IsWavHead, .extensions = kWavExtensions, .reader = &GetWavInfo},
    {.code = kContainerAvi, .name = "AVI", .riffForm = SignatureWord('A', 'V', 'I', ' '),
     .extensions = kAviExtensions, .reader = &GetAviInfo},
    {.code = kContainerRealMedia, .name = "RMF", .signatureWords = {SignatureWord('.', 'R', 'M', 'F')},
     .extensions = kRealMediaExtensions, .reader = &GetRealMediaInfo},
    {.code = kContainerOgg, .name = "OGG", .signatureWords = {SignatureWord('O', 'g', 'g', 'S')},
     .extensions = kOggExtensions, .reader = &GetOggInfo},
    {.code = kContainerAsf, .name = "ASF", .signatureWords = {SignatureWord('\x30', '\x26', '\xB2', '\x75')},
     .extensions = kAsfExtensions, .reader = &GetAsfInfo},
    // No reader of its own: the playback test alone speaks for a Matroska file.
    {.code = kContainerMatroska, .name = "MKV", .signatureWords = {SignatureWord('\x1A', '\x45', '\xDF', '\xA3')},
     .extensions = kMatroskaExtensions},
    // A video sequence header starts an elementary stream, a pack header a program stream.
    {.code = kContainerMpeg, .name = "MPG",
     .signatureWords = {SignatureWord('\0', '\0', '\x01', '\xB3'), SignatureWord('\0', '\0', '\x01', '\xBA')},
     .extensions = kMpegExtensions, .reader = &GetMpegInfo, .headerDumpSpan = 131072, .videoScoreDivisor = 2},
    // Files without a signature that the media framework plays.
    {.code = kContainerMp3, .name = "MP3", .extensions = kMp3Extensions, .reader = &GetFrameworkMp3Info,
     .recognisedByFramework = true},
    {.code = kContainerDirectShow, .name = "DSH", .reader = &GetDirectShowInfo, .recognisedByFramework = true},
};

}  // namespace

ContainerTable Containers() { return kContainers; }

}  // namespace mv
