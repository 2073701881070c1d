#pragma once
// Builds MPEG program and elementary streams byte by byte for the MPEG reader's tests.
#include <cstdint>
#include <vector>

#include "BitPacker.h"

namespace mv::test {

struct SequenceFields {
  uint32_t width = 352, height = 288, aspectCode = 2, frameRateCode = 3, bitRateField = 2500;
};

struct MpegAudioFrame {
  uint32_t id = 1, layerBits = 2 /* Layer II */, bitrateIndex = 8, samplingFrequency = 1, mode = 0;
};

class MpegStream {
 public:
  MpegStream& StartCode(uint8_t code) { return Raw({0x00, 0x00, 0x01, code}); }

  MpegStream& Pack(bool mpeg2) {
    StartCode(0xBA);
    if (mpeg2) return Raw({0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8});
    return Raw({0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x01});
  }

  MpegStream& Sequence(const SequenceFields& f) {
    StartCode(0xB3);
    return Raw(BitPacker()
                   .put(f.width, 12).put(f.height, 12).put(f.aspectCode, 4).put(f.frameRateCode, 4)
                   .put(f.bitRateField, 18).put(1, 1).put(20, 10).put(0, 3)
                   .bytes());
  }

  MpegStream& Gop(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t pictures = 0) {
    StartCode(0xB8);
    return Raw(BitPacker().put(0, 1).put(hours, 5).put(minutes, 6).put(1, 1).put(seconds, 6).put(pictures, 6)
                   .put(1, 1).put(0, 1).put(0, 5).bytes());
  }

  // count picture headers, each followed by a few bytes of coded picture.
  MpegStream& Pictures(int count) {
    for (int k = 0; k < count; ++k) StartCode(0x00).Raw({0x00, 0x0F, 0xFF, 0xF8, 0x55, 0x55});
    return *this;
  }

  // An MPEG-2 PES packet of private stream 1: header with a time stamp, the sub-stream id, the
  // three bytes DVD streams put before the audio, then the payload.
  MpegStream& PrivateStream1(uint8_t subStream, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> body = {0x81, 0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01, subStream, 0x01, 0x00, 0x01};
    body.insert(body.end(), payload.begin(), payload.end());
    return Packet(0xBD, body);
  }

  MpegStream& Ac3(uint8_t subStream, uint32_t fscod, uint32_t frmsizecod, uint32_t acmod, bool lfe = false) {
    // The mix levels this channel layout carries come between acmod and lfeon.
    const unsigned mixBits = ((acmod & 1) && acmod != 1 ? 2 : 0) + ((acmod & 4) ? 2 : 0) + (acmod == 2 ? 2 : 0);
    std::vector<uint8_t> frame = BitPacker()
                                     .put(0x0B77, 16).put(0x1234, 16).put(fscod, 2).put(frmsizecod, 6)
                                     .put(8, 5).put(0, 3).put(acmod, 3).put(0, mixBits).put(lfe ? 1 : 0, 1)
                                     .put(0, 7)
                                     .bytes();
    frame.resize(frame.size() + 32, 0x55);
    return PrivateStream1(subStream, frame);
  }

  // A packet of the stream with an MPEG-2 PES header carrying the presentation time stamp pts
  // (90 kHz), then payloadBytes bytes.
  MpegStream& TimedPacket(uint8_t streamId, uint64_t pts, size_t payloadBytes = 20) {
    std::vector<uint8_t> body = {0x81, 0x80, 0x05};
    const auto stamp = TimeStamp(0x2, pts);
    body.insert(body.end(), stamp.begin(), stamp.end());
    body.resize(body.size() + payloadBytes, 0x55);
    return Packet(streamId, body);
  }

  // The five bytes of a 33-bit time stamp after the 4-bit prefix ('0010' for a PTS alone).
  static std::vector<uint8_t> TimeStamp(uint8_t prefix, uint64_t t) {
    return {uint8_t(prefix << 4 | (t >> 29 & 0x0E) | 1), uint8_t(t >> 22), uint8_t((t >> 14 & 0xFE) | 1),
            uint8_t(t >> 7), uint8_t((t << 1 & 0xFE) | 1)};
  }

  // An MPEG audio packet; header is the PES header after the length field (its form depends on the
  // pack type), and the frame follows it at once.
  MpegStream& MpegAudio(uint8_t streamId, const std::vector<uint8_t>& header, const MpegAudioFrame& f) {
    std::vector<uint8_t> body = header;
    const auto frame = BitPacker()
                           .put(0xFFF, 12).put(f.id, 1).put(f.layerBits, 2).put(1, 1).put(f.bitrateIndex, 4)
                           .put(f.samplingFrequency, 2).put(0, 2).put(f.mode, 2).put(0, 6)
                           .bytes();
    body.insert(body.end(), frame.begin(), frame.end());
    body.resize(body.size() + 40, 0x55);
    return Packet(streamId, body);
  }

  MpegStream& Packet(uint8_t streamId, const std::vector<uint8_t>& body) {
    StartCode(streamId);
    Raw({uint8_t(body.size() >> 8), uint8_t(body.size())});
    return Raw(body);
  }

  MpegStream& Raw(const std::vector<uint8_t>& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // Zero bytes up to the offset (the scan passes over them).
  MpegStream& PadTo(size_t offset) {
    if (data_.size() < offset) data_.resize(offset, 0);
    return *this;
  }
  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// PES headers of MPEG audio packets: the MPEG-2 form, and MPEG-1 forms with their optional fields.
inline const std::vector<uint8_t> kMpeg2AudioHeader = {0x81, 0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01};
inline const std::vector<uint8_t> kMpeg1StdAndPts = {0x40, 0x20, 0x21, 0x00, 0x01, 0x00, 0x01};

}  // namespace mv::test
