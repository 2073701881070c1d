/*
 * Builds AVI test files as byte blobs. Chunk writes a four-character id, a 32-bit size and the
 * payload; List and Riff wrap concatenated children in a type code. StreamHeader, BitmapFormat and
 * WaveFormat produce strh and strf chunks, and VideoStream and AudioStream combine them into strl
 * lists with fixed values.
 */
#include "readers/AviBuilder.h"

#include "support/TestSupport.h"

namespace mv::test::avi {

Blob Cat(std::initializer_list<Blob> parts) {
  Blob out;
  for (const Blob& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Blob Chunk(const std::string& id, const Blob& payload) {
  Blob out = Bytes().text(id).u32(uint32_t(payload.size())).append(payload);
  // An odd payload gets one pad byte that its size field does not count, so a 3-byte payload takes
  // 8 + 3 + 1 = 12 bytes.
  if (payload.size() % 2) out.push_back(0);
  return out;
}

Blob Chunk(const std::string& id, const std::string& payload) { return Chunk(id, Blob(payload.begin(), payload.end())); }

// The size is written as given and no pad byte is added, so the claimed length can differ from the
// bytes that follow.
Blob ChunkClaiming(const std::string& id, uint32_t size, const Blob& payload) {
  return Bytes().text(id).u32(size).append(payload);
}

Blob List(const std::string& type, std::initializer_list<Blob> children) {
  // The list type counts in LIST's size: "strl" with two 12-byte children gives a size of 28.
  return Chunk("LIST", Cat({Bytes().text(type), Cat(children)}));
}

Blob Riff(std::initializer_list<Blob> children, const std::string& form) {
  const Blob body = Cat({Bytes().text(form), Cat(children)});
  // The size covers the form type and children but not RIFF's own eight-byte id and size.
  return Bytes().text("RIFF").u32(uint32_t(body.size())).append(body);
}

Blob StreamHeader(const StreamHeaderFields& f) {
  return Chunk("strh", Bytes()
                           .text(f.type)
                           .text(f.handler)
                           .zeros(12)  // flags, priority, language, initial frames
                           .u32(f.scale)
                           .u32(f.rate)
                           .u32(0)  // start
                           .u32(f.length)
                           .zeros(12)  // buffer size, quality, sample size
                           .u16(0)
                           .u16(0)
                           .u16(uint16_t(f.frameRight))
                           .u16(uint16_t(f.frameBottom))
                           .data());
}

Blob BitmapFormat(int32_t width, int32_t height, uint32_t compression, uint32_t payloadSize) {
  Blob header = Bytes()
                    .u32(40)
                    .u32(uint32_t(width))
                    .u32(uint32_t(height))
                    .u16(1)
                    .u16(24)
                    .u32(compression)
                    .zeros(20)
                    .data();
  // The 40-byte header is cut short or zero-filled to payloadSize.
  header.resize(payloadSize);
  return Chunk("strf", header);
}

Blob BitmapFormat(int32_t width, int32_t height, const std::string& compression, uint32_t payloadSize) {
  const Blob code = Bytes().text(compression);
  // The first character becomes the low byte. Four bytes are read, so compression needs at least
  // four characters.
  return BitmapFormat(width, height, uint32_t(code[0] | code[1] << 8 | code[2] << 16 | uint32_t(code[3]) << 24),
                      payloadSize);
}

Blob WaveFormat(uint16_t tag, uint16_t channels, uint32_t sampleRate, uint32_t byteRate, uint32_t payloadSize) {
  // 18 bytes: tag, channels, rate, byte rate, block align 1, 16 bits, extra size 0.
  Blob format = Bytes().u16(tag).u16(channels).u32(sampleRate).u32(byteRate).u16(1).u16(16).u16(0).data();
  format.resize(payloadSize);
  return Chunk("strf", format);
}

Blob VideoStream(const std::string& handler, const std::string& compression) {
  return List("strl", {StreamHeader({.handler = handler, .length = 50}), BitmapFormat(320, 240, compression)});
}

Blob AudioStream(uint16_t tag, uint32_t sampleRate) {
  // The length counts in scale/rate units: 77 × 1152 / 44100 ≈ 2.01 s at 44.1 kHz.
  return List("strl", {StreamHeader({.type = "auds", .handler = std::string(4, '\0'), .scale = 1152,
                                     .rate = sampleRate, .length = 77}),
                       WaveFormat(tag, 2, sampleRate, 16000)});
}

Blob Data(const std::string& id, uint32_t size) { return Chunk(id, Blob(size, 0)); }

}  // namespace mv::test::avi
