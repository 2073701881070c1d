#pragma once
// Builds AVI files byte by byte: RIFF chunks and lists, stream headers and formats.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mv::test::avi {

using Blob = std::vector<uint8_t>;

Blob Cat(std::initializer_list<Blob> parts);

// A chunk whose size field states the payload's length; an odd payload gets its pad byte.
Blob Chunk(const std::string& id, const Blob& payload);
Blob Chunk(const std::string& id, const std::string& payload);
// A chunk header claiming any size, followed by the given bytes (nothing is padded).
Blob ChunkClaiming(const std::string& id, uint32_t size, const Blob& payload = {});
Blob List(const std::string& type, std::initializer_list<Blob> children);
// The whole file: "RIFF", the size of what follows, the form type, the children.
Blob Riff(std::initializer_list<Blob> children, const std::string& form = "AVI ");

struct StreamHeaderFields {
  std::string type = "vids";
  std::string handler = "DIVX";
  uint32_t scale = 1;
  uint32_t rate = 25;
  uint32_t length = 0;
  int16_t frameRight = 0;
  int16_t frameBottom = 0;
};
Blob StreamHeader(const StreamHeaderFields& f);

// A "strf" chunk holding a bitmap info header, cut to payloadSize bytes when that is under 40.
Blob BitmapFormat(int32_t width, int32_t height, const std::string& compression, uint32_t payloadSize = 40);
Blob BitmapFormat(int32_t width, int32_t height, uint32_t compression, uint32_t payloadSize = 40);
// A "strf" chunk holding a wave format (18 bytes, or 16 for the plain PCM layout without cbSize).
Blob WaveFormat(uint16_t tag, uint16_t channels, uint32_t sampleRate, uint32_t byteRate,
                uint32_t payloadSize = 18);

// A stream list of a video stream (320x240 at 25 fps unless told otherwise) or of an audio stream.
Blob VideoStream(const std::string& handler = "DIVX", const std::string& compression = "XVID");
Blob AudioStream(uint16_t tag = 0x55, uint32_t sampleRate = 44100);

// A data chunk ("00dc", "01wb" ...) of size zero bytes.
Blob Data(const std::string& id, uint32_t size);

}  // namespace mv::test::avi
