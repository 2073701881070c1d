#pragma once
// The record of one analysed file. Integers and fixed-capacity, NUL-terminated 8-bit (UTF-8) text
// fields; zero or an empty text means "not known".
#include <cstdint>

namespace mv {

// containerType of a file no container was recognised in; the codes of the others are the
// container table's (src/readers/ContainerTable.h).
inline constexpr uint8_t kContainerUnknown = 255;

struct AudioStreamInfo {
  uint16_t formatTag;
  char codecName[40];
  char codecUrl[100];
  char bitrateMode[4];  // "CBR" or "VBR"
  char extraInfo[100];
  uint16_t supported;  // 0 no, 1 yes, 2 not tested
  uint16_t channels;
  uint32_t sampleCount;
  uint32_t sampleRate;
  uint32_t byteRate;  // bytes per second
  uint32_t duration;  // seconds
  uint32_t size;      // bytes
};

struct MovieInfo {
  uint8_t containerType;
  char containerName[10];
  char fileDate[20];  // "YYYY-MM-DD hh:mm:ss", UTC
  char infoText[100];
  uint32_t fileSize;    // low 32 bits of the size
  uint32_t fileSizeKB;  // size >> 10, kept to 32 bits
  uint32_t calcSize;
  uint32_t headerSize;
  uint32_t duration;  // seconds
  uint16_t quality;   // per cent
  int32_t audioOnly;
  int32_t drm;
  char videoFourCC[5];
  char videoCodecName[40];
  char videoCodecUrl[100];
  char videoDriver[30];
  char aspectRatioText[8];
  uint16_t videoSupported;  // 0 no, 1 yes, 2 not tested
  uint16_t aspectRatio100;
  int32_t width;
  int32_t height;
  uint32_t frameCount;
  uint32_t frameRateMilli;  // frames per second x 1000
  uint32_t videoDuration;   // seconds
  uint32_t videoSize;       // bytes
  uint32_t videoByteRate;   // bytes per second
  uint16_t audioCount;      // all audio streams found; only three have a slot
  uint32_t audioSize;
  AudioStreamInfo audio[3];
  uint64_t fileSize64;  // the whole size in bytes; fileSize keeps only its low 32 bits
  // The file's play time in milliseconds, where its reader knows it finer than duration's whole
  // seconds; 0 otherwise. Only the script outputs show it.
  uint64_t durationMilli;
};

// The file's whole size: fileSize64, or fileSize for a record that was given only that.
inline uint64_t FileSizeBytes(const MovieInfo& m) { return m.fileSize64 != 0 ? m.fileSize64 : m.fileSize; }

}  // namespace mv
