#include "readers/MpegReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "codecdb/CodecDatabase.h"
#include "readers/Ac3Header.h"
#include "readers/BitReader.h"
#include "readers/DtsHeader.h"
#include "readers/MpegAudioHeader.h"
#include "readers/MpegPlayTime.h"
#include "readers/MpegTables.h"
#include "text/TextField.h"

namespace mv {
namespace {

// The reader does not demultiplex: it scans the bytes for start codes and reads the few header
// fields it needs, first in the window at the start of the file, then in the window at its end.
class MpegScan {
 public:
  MpegScan(BitReader& bits, MovieInfo& info, std::vector<ReaderMessage>& notes)
      : bits_(bits), info_(info), notes_(notes) {}

  void Run();

 private:
  void HandleStartCode(uint32_t code);
  void SequenceHeader();
  void GroupOfPictures();
  void PackHeader();
  void PrivateStream1();
  void Ac3SubStream(uint32_t subStream, int32_t packetLength, int32_t headerLength);
  void DtsSubStream(int32_t packetLength, int32_t headerLength);
  void Extension();
  bool SyncWithin(int32_t searchLength, uint32_t syncWord, uint32_t mask);
  bool ParseFrameAfterSync(uint32_t syncWord, int syncBytes, size_t headerBytes, AudioFrameParser parse, AudioFrame& frame);
  void LpcmSubStream(uint32_t subStream);
  void MpegAudioStream(uint32_t streamId);
  int32_t SkipMpeg2PacketHeader();
  int32_t SkipMpeg1PacketHeader();
  void SkipBytes(int32_t count);
  void NameAudioSlot(AudioStreamInfo& slot, uint16_t formatTag, uint32_t streamId);
  void Inform(TextId text);

  BitReader& bits_;
  MovieInfo& info_;
  std::vector<ReaderMessage>& notes_;
  bool secondWindow_ = false;
  bool firstPack_ = true;
  bool isMpeg2_ = false;
  int32_t firstTimeCode_ = -1;
  uint32_t bitRate_ = 0;
  std::array<bool, 8> ac3Seen_{};
  std::array<bool, 3> mpegAudioSeen_{};
  bool dtsSeen_ = false;
  std::array<bool, 16> lpcmSeen_{};
};

void MpegScan::Run() {
  uint32_t w = bits_.GetBits(16);
  for (;;) {
    // Up to two zero bytes in a row, then past any further zero bytes.
    w = bits_.TakeUntilTwoZeroBytes(w);
    while (bits_.PeekBits(8) == 0 && !bits_.AtEnd()) bits_.GetBits(8);
    w = bits_.GetBits(16);
    if (bits_.AtEnd() && !secondWindow_ && bits_.WindowCount() > 0) {
      // The file goes on past the first window: scan its last window too.
      secondWindow_ = true;
      bits_.Seek(-BitReader::kWindowSize, sys::SeekOrigin::End);
      bits_.Fill();
      bits_.ClearEnd();
    } else if ((w >> 8) == 0x01) {
      HandleStartCode(w & 0xFF);
    }
    if (bits_.AtEnd()) break;
  }
}

void MpegScan::HandleStartCode(uint32_t code) {
  switch (code) {
    case 0xB3: SequenceHeader(); break;
    case 0xB5: Extension(); break;
    case 0xB8: GroupOfPictures(); break;
    case 0xB9: bits_.SetEnd(); break;  // program end code
    case 0xBA: PackHeader(); break;
    case 0xBD: PrivateStream1(); break;
    case 0xC0:
    case 0xC1:
    case 0xC2: MpegAudioStream(code); break;
    default: break;  // slices, user data, extensions, video packets, padding, other audio streams
  }
}

void MpegScan::SequenceHeader() {
  if (info_.width != 0) return;
  if (GetText(info_.videoFourCC).empty()) SetText(info_.videoFourCC, "MPG1");
  info_.width = static_cast<int32_t>(bits_.GetBits(12));
  info_.height = static_cast<int32_t>(bits_.GetBits(12));
  info_.aspectRatio100 = MpegAspectRatio100(bits_.GetBits(4));
  info_.frameRateMilli = MpegFrameRateMilli(bits_.GetBits(4));
  const uint32_t bitRateField = bits_.GetBits(18);
  if (bitRateField != 0x3FFFF) bitRate_ = bitRateField * 400;  // 0x3FFFF: variable bit rate
  info_.videoByteRate = bitRate_ / 8;
  info_.videoSupported = 1;
  bits_.GetBits(6);
}

// A sequence extension (extension_start_code_identifier 1) follows the sequence header of MPEG-2
// video only; it tells an MPEG-2 elementary stream from an MPEG-1 one.
void MpegScan::Extension() {
  if (bits_.PeekBits(4) == 0x1 && GetText(info_.videoFourCC) == "MPG1") SetText(info_.videoFourCC, "MPG2");
}

void MpegScan::GroupOfPictures() {
  bits_.GetBits(1);  // drop_frame_flag
  const int32_t hours = static_cast<int32_t>(bits_.GetBits(5));
  const int32_t minutes = static_cast<int32_t>(bits_.GetBits(6));
  bits_.GetBits(1);  // marker
  const int32_t seconds = static_cast<int32_t>(bits_.GetBits(6));
  bits_.GetBits(2);
  bits_.GetBits(3);
  const int32_t t = hours * 3600 + minutes * 60 + seconds;
  if (firstTimeCode_ == -1) firstTimeCode_ = t;
  if (!secondWindow_) return;
  // The last group of pictures in the end window decides. Time codes that run backwards (joined
  // files) give no play time rather than a negative one.
  const int32_t d = t - firstTimeCode_;
  const uint32_t duration = d >= 0 ? static_cast<uint32_t>(d) : 0;
  info_.videoDuration = duration;
  info_.audio[0].duration = duration;
  info_.duration = duration;
}

void MpegScan::PackHeader() {
  if (!firstPack_) return;
  isMpeg2_ = bits_.PeekBits(2) == 0x1;  // '01' starts the MPEG-2 pack header, '0010' the MPEG-1 one
  SetText(info_.videoFourCC, isMpeg2_ ? "MPG2" : "MPG1");
  info_.headerSize = static_cast<uint32_t>(bits_.WindowPos());
  firstPack_ = false;
}

void MpegScan::PrivateStream1() {
  // Read in the MPEG-2 form, which DVD-style streams use.
  const int32_t packetLength = static_cast<int32_t>(bits_.GetBits(16));
  const int32_t headerLength = SkipMpeg2PacketHeader();
  const uint32_t subStream = bits_.GetBits(8);
  if (subStream >= 0x80 && subStream <= 0x87) {
    Ac3SubStream(subStream, packetLength, headerLength);
  } else if (subStream >= 0x88 && subStream <= 0x8F) {
    DtsSubStream(packetLength, headerLength);
  } else if (subStream >= 0xA0 && subStream <= 0xAF) {
    LpcmSubStream(subStream);
  }
}

void MpegScan::Ac3SubStream(uint32_t subStream, int32_t packetLength, int32_t headerLength) {
  bool& seen = ac3Seen_[subStream - 0x80];
  if (seen) return;
  seen = true;
  const int i = info_.audioCount++;
  if (i >= 3) return;  // counted, but there is no slot for it
  if (!SyncWithin(packetLength - headerLength - 9, 0x0B77, 0xFFFF)) return;  // counted, with an empty slot
  AudioStreamInfo& slot = info_.audio[i];
  AudioFrame frame;
  const bool parsed = ParseFrameAfterSync(0x0B77, 2, kAc3HeaderBytes, &ParseAc3Frame, frame);
  NameAudioSlot(slot, parsed ? frame.formatTag : kAc3FormatTag, subStream);
  if (!parsed) return;
  slot.sampleRate = frame.sampleRate;
  slot.byteRate = frame.bitRate / 8;
  slot.channels = frame.channels;
  slot.supported = 1;
  info_.headerSize = static_cast<uint32_t>(bits_.WindowPos());
}

// Reads the header whose sync word SyncWithin has just taken and parses it; the scan goes on after
// the header's bytes.
bool MpegScan::ParseFrameAfterSync(uint32_t syncWord, int syncBytes, size_t headerBytes, AudioFrameParser parse,
                                   AudioFrame& frame) {
  uint8_t header[32] = {};
  headerBytes = std::min(headerBytes, sizeof header);
  for (int i = 0; i < syncBytes; ++i) header[i] = static_cast<uint8_t>(syncWord >> (8 * (syncBytes - 1 - i)));
  for (size_t i = static_cast<size_t>(syncBytes); i < headerBytes; ++i) header[i] = static_cast<uint8_t>(bits_.GetBits(8));
  return parse(ByteView(header, headerBytes), frame);
}

// Takes bytes until the last of them, masked, equal syncWord; at most searchLength bytes. The
// bytes after the sync word come next.
bool MpegScan::SyncWithin(int32_t searchLength, uint32_t syncWord, uint32_t mask) {
  uint32_t v = 0;
  for (int32_t k = 0; k < searchLength && !bits_.AtEnd(); ++k) {
    v = (v << 8) | bits_.GetBits(8);
    if ((v & mask) == syncWord) return true;
  }
  return false;
}

void MpegScan::DtsSubStream(int32_t packetLength, int32_t headerLength) {
  // Only the first DTS sub-stream of a file is counted.
  if (dtsSeen_) return;
  Inform(TextId::kMpegHasDts);
  dtsSeen_ = true;
  const int i = info_.audioCount++;
  if (i >= 3) return;
  AudioStreamInfo& slot = info_.audio[i];
  slot.formatTag = 0x0008;
  // The core frame header gives the layout and rate (DVD packets put three bytes before it).
  if (!SyncWithin(packetLength - headerLength - 4, 0x7FFE8001, 0xFFFFFFFF)) return;
  AudioFrame frame;
  if (ParseFrameAfterSync(0x7FFE8001, 4, kDtsHeaderBytes, &ParseDtsFrame, frame)) {
    slot.channels = frame.channels;
    slot.sampleRate = frame.sampleRate;
    slot.byteRate = frame.bitRate / 8;
    slot.supported = 1;
  }
}

void MpegScan::LpcmSubStream(uint32_t subStream) {
  // DVD LPCM: frame count, first access unit (3 bytes), emphasis/mute/frame number, then the
  // quantisation (16/20/24 bits), the rate and the channel count less one; the samples are big-endian.
  bool& seen = lpcmSeen_[subStream - 0xA0];
  if (seen) return;
  seen = true;
  const int i = info_.audioCount++;
  if (i >= 3) return;  // counted, but there is no slot for it
  bits_.GetBits(24);
  bits_.GetBits(8);
  static constexpr std::array<uint32_t, 4> kBits = {16, 20, 24, 0};
  static constexpr std::array<uint32_t, 4> kRates = {48000, 96000, 44100, 32000};
  const uint32_t bitsPerSample = kBits[bits_.GetBits(2)];
  AudioStreamInfo& slot = info_.audio[i];
  NameAudioSlot(slot, 0x0001, subStream);
  slot.sampleRate = kRates[bits_.GetBits(2)];
  bits_.GetBits(1);
  slot.channels = static_cast<uint16_t>(bits_.GetBits(3) + 1);
  slot.byteRate = slot.sampleRate * slot.channels * bitsPerSample / 8;
}

void MpegScan::MpegAudioStream(uint32_t streamId) {
  bool& seen = mpegAudioSeen_[streamId - 0xC0];
  if (seen) return;
  seen = true;
  const int i = info_.audioCount;
  if (i >= 3) return;
  const int32_t packetLength = static_cast<int32_t>(bits_.GetBits(16));
  const int32_t headerLength = isMpeg2_ ? SkipMpeg2PacketHeader() : SkipMpeg1PacketHeader();
  const int32_t searchLength = packetLength - headerLength - 10;
  if (searchLength <= 0) return;
  bool synced = false;
  for (int32_t k = 0; k < searchLength && !synced; ++k) {
    synced = bits_.PeekBits(12) == 0xFFF;
    if (!synced) bits_.GetBits(8);
  }
  if (!synced) return;  // seen, but not counted
  uint8_t header[kMpegAudioHeaderBytes];
  for (uint8_t& b : header) b = static_cast<uint8_t>(bits_.GetBits(8));
  AudioStreamInfo& slot = info_.audio[i];
  const uint32_t layer = 4 - ((header[1] >> 1) & 3);
  NameAudioSlot(slot, MpegAudioFormatTag(layer), streamId);
  AudioFrame frame;
  if (!ParseMpegAudioFrame(ByteView(header, sizeof header), frame)) return;  // a reserved or free-format header: not counted
  slot.byteRate = frame.bitRate / 8;
  slot.sampleRate = frame.sampleRate;
  slot.channels = frame.channels;
  slot.supported = 1;
  ++info_.audioCount;
}

// The rest of an MPEG-2 PES header: flags, PES_header_data_length and that many bytes. Returns the
// header's length after the flags.
int32_t MpegScan::SkipMpeg2PacketHeader() {
  bits_.GetBits(16);  // flags
  const int32_t headerLength = static_cast<int32_t>(bits_.GetBits(8));
  SkipBytes(headerLength);
  return headerLength;
}

// The rest of an MPEG-1 packet header: stuffing bytes, the STD buffer field when present ('01'),
// then a time stamp as its marker bits say ('0010' PTS, '0011' PTS and DTS, else the byte 0x0F).
// Returns the bytes taken.
int32_t MpegScan::SkipMpeg1PacketHeader() {
  int32_t headerLength = 0;
  while (bits_.PeekBits(8) == 0xFF) {
    bits_.GetBits(8);
    ++headerLength;
  }
  if (bits_.PeekBits(2) == 0x1) {
    bits_.GetBits(16);
    headerLength += 2;
  }
  const uint32_t marker = bits_.PeekBits(4);
  const int32_t timeStampLength = marker == 0x2 ? 5 : marker == 0x3 ? 10 : 1;
  SkipBytes(timeStampLength);
  return headerLength + timeStampLength;
}

void MpegScan::SkipBytes(int32_t count) {
  for (int32_t k = 0; k < count && !bits_.AtEnd(); ++k) bits_.GetBits(8);
}

void MpegScan::NameAudioSlot(AudioStreamInfo& slot, uint16_t formatTag, uint32_t streamId) {
  slot.formatTag = formatTag;
  const char* name = AudioCodecName(formatTag);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, " [0x%x]", static_cast<unsigned>(streamId));
  SetText(slot.codecName, std::string(name ? name : "") + suffix);
}

void MpegScan::Inform(TextId text) {
  ReaderMessage note;
  note.text = text;
  notes_.push_back(std::move(note));
}

// The time stamps at the two ends replace the scan's estimate (whole group-of-pictures seconds in the
// end window only) wherever they are found.
void StorePlayTime(MediaSource& source, MovieInfo& info) {
  std::vector<uint8_t> tailBuffer;
  const ByteView head = source.Head();
  const ByteView tail = source.Size() > head.size() ? source.Tail(kMpegTailWindow, tailBuffer) : head;
  const auto seconds = MpegPlaySeconds(head, tail, info.frameRateMilli);
  if (!seconds) return;
  const uint32_t rounded = static_cast<uint32_t>(std::min(*seconds + 0.5, double{UINT32_MAX}));
  info.duration = rounded;
  info.videoDuration = rounded;
  info.audio[0].duration = rounded;
}

}  // namespace

ReadResult GetMpegInfo(ReaderContext& context, MovieInfo& info) {
  ReadResult result;
  SourceCursor file(context.source);
  BitReader bits(file);
  if (!bits.HasBuffer()) {
    ReaderMessage noMemory;
    noMemory.text = TextId::kNoMemory;
    noMemory.icon = ReaderMessage::Icon::Error;
    noMemory.evenWhenSilent = true;
    result.notes.push_back(std::move(noMemory));
    return result;
  }
  if (bits.AtEnd()) return result;  // nothing to read; nothing is shown for MPEG files
  MpegScan(bits, info, result.notes).Run();
  TraceRead(context, "video %s, %u audio stream(s) in the scanned windows", info.videoFourCC[0] ? info.videoFourCC : "none", info.audioCount);
  StorePlayTime(context.source, info);
  return result;
}

}  // namespace mv
