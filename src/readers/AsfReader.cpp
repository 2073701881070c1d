#include "readers/AsfReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "text/TextField.h"
#include "core/ByteView.h"
#include "core/CodecShortNames.h"
#include "readers/FourCC.h"
#include "readers/FrameSpacing.h"
#include "readers/Guid.h"
#include "readers/Utf16Text.h"

namespace mv {
namespace {

constexpr size_t kHeadBytes = 16384;

constexpr Guid kHeaderObject = GuidFromString("{75B22630-668E-11CF-A6D9-00AA0062CE6C}");
constexpr Guid kDataObject = GuidFromString("{75B22636-668E-11CF-A6D9-00AA0062CE6C}");
constexpr Guid kFilePropertiesObject = GuidFromString("{8CABDCA1-A947-11CF-8EE4-00C00C205365}");
constexpr Guid kStreamPropertiesObject = GuidFromString("{B7DC0791-A9B7-11CF-8EE6-00C00C205365}");
constexpr Guid kCodecListObject = GuidFromString("{86D15240-311D-11D0-A3A4-00A0C90348F6}");
constexpr Guid kStreamBitrateObject = GuidFromString("{7BF875CE-468D-11D1-8D82-006097C9A2B2}");
constexpr Guid kContentEncryptionObject = GuidFromString("{2211B3FB-BD23-11D2-B4B7-00A0C955FC6E}");
constexpr Guid kExtendedContentEncryptionObject = GuidFromString("{298AE614-2622-4C17-B935-DAE07EE9289C}");
constexpr Guid kHeaderExtensionObject = GuidFromString("{5FBF03B5-A92E-11CF-8EE3-00C00C205365}");
constexpr Guid kExtendedStreamPropertiesObject = GuidFromString("{14E6A5CB-C672-4332-8399-A96952065B5A}");
constexpr Guid kContentDescriptionObject = GuidFromString("{75B22633-668E-11CF-A6D9-00AA0062CE6C}");
constexpr Guid kExtendedContentDescriptionObject = GuidFromString("{D2D0A440-E307-11D2-97F0-00A0C95EA850}");
constexpr Guid kLanguageListObject = GuidFromString("{7C4346A9-EFE0-4BFC-B229-393EDE415C85}");
constexpr Guid kAudioMedia = GuidFromString("{F8699E40-5B4D-11CF-A8FD-00805F5C442B}");
constexpr Guid kVideoMedia = GuidFromString("{BC19EFC0-5B4D-11CF-A8FD-00805F5C442B}");

constexpr size_t kObjectHeaderBytes = 24;  // GUID and 64-bit size
constexpr size_t kFirstObjectOffset = 30;  // past the Header Object's size, object count and reserved bytes
constexpr size_t kDataObjectHeaderBytes = 50;  // GUID, size, file id, packet count, reserved
constexpr uint16_t kVideoCodecEntry = 1;
constexpr size_t kMaxLanguages = 32;
constexpr uint16_t kMaxDescriptors = 256;

// What the header says about stream numbers 0..9.
struct StreamEntry {
  enum Kind { None, Video, Audio } kind = None;
  uint16_t audioSlot = 0;
  uint32_t byteRate = 0;  // from the bitrate properties; 0 = none
  uint64_t averageTimePerFrame = 0;  // 100-ns units, from the extended stream properties; 0 = none
};

// A stream as its stream properties object states it, for the stream list.
struct ListedAsfStream {
  uint16_t number = 0;
  MediaKind kind = MediaKind::Data;
  char fourCC[5] = {};
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
};

// What the extended stream properties name a stream: its language (an index in the language list)
// and its name.
struct StreamNaming {
  uint16_t number = 0;
  uint16_t languageIndex = 0xFFFF;
  std::string name;
};

struct WalkState {
  std::array<StreamEntry, 10> streams;
  std::vector<ListedAsfStream> listed;
  std::vector<StreamNaming> namings;
  std::vector<std::string> languages;  // the language list, RFC 1766 codes
  StreamList* list = nullptr;
  uint32_t maxByteRate = 0;
  uint32_t packetSize = 0;  // the data packets' size when all have one (minimum = maximum), else 0
  bool sawVideo = false;
};

StreamEntry* StreamFor(WalkState& state, uint16_t streamNumber) {
  return streamNumber < state.streams.size() ? &state.streams[streamNumber] : nullptr;
}

// Each object reader returns false when the object is too short for the fields it declares: such a
// header is corrupt, and the walk ends there.

// The Data Packets Count (offset 56) counts packets, not frames: it gives no frame count. The
// play duration (100-ns units) includes the preroll (milliseconds) the presentation starts at.
bool ReadFileProperties(ByteView object, MovieInfo& info, WalkState& state) {
  if (!object.Holds(100, 4)) return false;
  info.calcSize = object.Le32(40);
  const uint64_t playDuration = object.Le64(64);
  const uint64_t preroll = object.Le64(80) * 10'000;
  info.duration = playDuration > preroll ? static_cast<uint32_t>((playDuration - preroll) / 10'000'000) : 0;
  info.durationMilli = playDuration > preroll ? (playDuration - preroll + 5'000) / 10'000 : 0;
  state.maxByteRate = object.Le32(100) >> 3;
  if (object.Le32(92) == object.Le32(96)) state.packetSize = object.Le32(92);
  return true;
}

// Stream number at offset 72, its language's index in the language list at 74, Average Time Per
// Frame (100-ns units) at offset 76; the count of stream names at 84, the names from 88 (a
// language index, a length in bytes, UTF-16 text).
bool ReadExtendedStreamProperties(ByteView object, WalkState& state) {
  if (!object.Holds(76, 8)) return false;
  if (StreamEntry* stream = StreamFor(state, object.Le16(72) & 0x7F)) stream->averageTimePerFrame = object.Le64(76);
  if (state.namings.size() >= StreamList::kMaxStreams) return true;
  StreamNaming& naming = state.namings.emplace_back();
  naming.number = object.Le16(72) & 0x7F;
  naming.languageIndex = object.Le16(74);
  if (object.Le16(84) > 0 && object.Holds(88, 4)) {
    const ByteView name = object.Sub(92, object.Le16(90));
    naming.name = BoundedText(Utf16LeToUtf8(name));
  }
  return true;
}

// Entries of a byte of length and a UTF-16 language code.
void ReadLanguageList(ByteView object, WalkState& state) {
  const uint16_t count = object.Le16(24);
  size_t at = 26;
  for (uint16_t n = 0; n < count && object.Holds(at, 1) && state.languages.size() < kMaxLanguages; ++n) {
    const size_t bytes = object.U8(at);
    if (!object.Holds(at + 1, bytes)) break;
    state.languages.push_back(BoundedText(Utf16LeToUtf8(object.Sub(at + 1, bytes))));
    at += 1 + bytes;
  }
}

// The header extension's data (size at offset 42) from offset 46 hold further objects; of those
// only the extended stream properties matter here. An object that does not fit ends the walk.
bool ReadHeaderExtension(ByteView object, WalkState& state) {
  if (!object.Holds(42, 4)) return true;  // nothing in it; the objects after it are still read
  const ByteView data = object.Sub(46, object.Le32(42));
  for (size_t at = 0; data.Holds(at, kObjectHeaderBytes);) {
    const uint32_t size = data.Le32(at + 16);
    if (size < kObjectHeaderBytes || !data.Holds(at, size)) break;
    if (GuidAt(data, at, kExtendedStreamPropertiesObject) && !ReadExtendedStreamProperties(data.Sub(at, size), state))
      break;
    if (GuidAt(data, at, kLanguageListObject)) ReadLanguageList(data.Sub(at, size), state);
    at += size;
  }
  return true;
}

bool ReadStreamProperties(ByteView object, MovieInfo& info, WalkState& state) {
  constexpr size_t kTypeData = 78;
  if (!object.Holds(72, 2)) return false;
  StreamEntry* stream = StreamFor(state, object.Le16(72) & 0x7F);
  if (GuidAt(object, 24, kAudioMedia)) {
    if (!object.Holds(kTypeData, 12)) return false;  // WAVEFORMATEX up to nAvgBytesPerSec
    const uint16_t slot = info.audioCount++;
    if (stream) *stream = {StreamEntry::Audio, slot, stream->byteRate};
    if (state.listed.size() < StreamList::kMaxStreams)
      state.listed.push_back({.number = static_cast<uint16_t>(object.Le16(72) & 0x7F), .kind = MediaKind::Audio,
                              .formatTag = object.Le16(kTypeData), .channels = object.Le16(kTypeData + 2),
                              .sampleRate = object.Le32(kTypeData + 4), .bitsPerSample = object.Le16(kTypeData + 14)});
    if (slot < 3) {
      AudioStreamInfo& audio = info.audio[slot];
      audio.formatTag = object.Le16(kTypeData);
      audio.channels = object.Le16(kTypeData + 2);
      audio.sampleRate = object.Le32(kTypeData + 4);
      audio.byteRate = object.Le32(kTypeData + 8);
    }
  } else if (GuidAt(object, 24, kVideoMedia)) {
    constexpr size_t kCompression = kTypeData + 11 + 16;  // BITMAPINFOHEADER at 89, biCompression at 105
    if (!object.Holds(kCompression, 4)) return false;
    if (stream) stream->kind = StreamEntry::Video;
    state.sawVideo = true;
    if (state.listed.size() < StreamList::kMaxStreams) {
      ListedAsfStream& listed = state.listed.emplace_back();
      listed.number = object.Le16(72) & 0x7F;
      listed.kind = MediaKind::Video;
      SetFourCC(listed.fourCC, object, kCompression);
    }
    info.width = static_cast<int32_t>(object.Le32(kTypeData));
    info.height = static_cast<int32_t>(object.Le32(kTypeData + 4));
    SetFourCC(info.videoFourCC, object, kCompression);
  }
  return true;
}

// Entries: type, name length (characters), name (UTF-16), description length (characters),
// description, information length (bytes), information.
bool ReadCodecList(ByteView object, MovieInfo& info) {
  if (!object.Holds(40, 4)) return false;
  const uint32_t count = object.Le32(40);
  size_t at = 44;
  uint16_t audioEntry = 0;
  for (uint32_t n = 0; n < count; ++n) {
    if (!object.Holds(at, 4)) return false;
    const uint16_t type = object.Le16(at);
    const size_t nameBytes = size_t{object.Le16(at + 2)} * 2;
    const ByteView name = object.Sub(at + 4, nameBytes);
    at += 4 + nameBytes;
    if (!object.Holds(at, 2)) return false;
    at += 2 + size_t{object.Le16(at)} * 2;
    if (!object.Holds(at, 2)) return false;
    const uint16_t infoBytes = object.Le16(at);
    at += 2;
    if (!object.Holds(at, infoBytes)) return false;

    if (type == kVideoCodecEntry) {
      SetText(info.videoCodecName, Utf16LeToUtf8(name));
      if (infoBytes == 4) SetFourCC(info.videoFourCC, object, at);
    } else if (audioEntry < 3) {
      SetText(info.audio[audioEntry++].codecName, Utf16LeToUtf8(name));
    }
    at += infoBytes;
  }
  return true;
}

// Records of stream number (flags & 0x7F) and average bit rate.
bool ReadStreamBitrates(ByteView object, WalkState& state) {
  if (!object.Holds(24, 2)) return false;
  const uint16_t count = object.Le16(24);
  for (size_t r = 0; r < count; ++r) {
    const size_t at = 26 + r * 6;
    if (!object.Holds(at, 6)) return false;
    if (StreamEntry* stream = StreamFor(state, object.Le16(at) & 0x7F)) stream->byteRate = object.Le32(at + 2) / 8;
  }
  return true;
}

// Five lengths in bytes (title, author, copyright, description, rating), then the five UTF-16 texts.
void ReadContentDescription(ByteView object, StreamList& list) {
  static constexpr const char* kKeys[] = {"title", "artist", "copyright", "comment", "rating"};
  size_t at = 34;
  for (size_t i = 0; i < 5; ++i) {
    const size_t bytes = object.Le16(24 + 2 * i);
    if (!object.Holds(at, bytes)) return;
    list.SetTag(kKeys[i], Utf16LeToUtf8(object.Sub(at, bytes)));
    at += bytes;
  }
}

// The tag an extended content descriptor's name is kept under.
std::string_view DescriptorKey(std::string_view name) {
  static constexpr struct {
    std::string_view name, key;
  } kKeys[] = {{"WM/AlbumTitle", "album"},       {"WM/AlbumArtist", "album_artist"}, {"WM/Genre", "genre"},
               {"WM/Year", "date"},              {"WM/TrackNumber", "track"},        {"WM/Composer", "composer"},
               {"WM/EncodingSettings", "encoder"}, {"WM/Tool", "encoder"},          {"WM/PartOfSet", "disc"},
               {"WM/Publisher", "publisher"},    {"WM/Language", "language"},       {"Author", "artist"},
               {"Description", "comment"}};
  for (const auto& k : kKeys)
    if (k.name == name) return k.key;
  return name;
}

// Descriptors of a UTF-16 name, a value type and a value; the texts (type 0) and numbers (types
// 3 to 5) become tags, a WM/Picture marks cover art.
void ReadExtendedContentDescription(ByteView object, StreamList& list) {
  const uint16_t count = std::min(object.Le16(24), kMaxDescriptors);
  size_t at = 26;
  for (uint16_t n = 0; n < count && object.Holds(at, 2); ++n) {
    const size_t nameBytes = object.Le16(at);
    if (!object.Holds(at + 2, nameBytes + 4)) return;
    const std::string name = Utf16LeToUtf8(object.Sub(at + 2, nameBytes));
    const uint16_t type = object.Le16(at + 2 + nameBytes);
    const size_t valueBytes = object.Le16(at + 4 + nameBytes);
    const size_t valueAt = at + 6 + nameBytes;
    if (!object.Holds(valueAt, valueBytes)) return;
    const ByteView value = object.Sub(valueAt, valueBytes);
    at = valueAt + valueBytes;
    if (name == "WM/Picture") {
      list.coverArt = true;
    } else if (type == 0) {
      list.SetTag(DescriptorKey(name), Utf16LeToUtf8(value));
    } else if (type >= 3 && type <= 5) {
      const uint64_t number = type == 3 ? value.Le32(0) : type == 4 ? value.Le64(0) : value.Le16(0);
      list.SetTag(DescriptorKey(name), std::to_string(number));
    }
  }
}

// False when the walk ends at this object.
bool ReadObject(ByteView object, MovieInfo& info, WalkState& state) {
  if (GuidAt(object, 0, kFilePropertiesObject)) return ReadFileProperties(object, info, state);
  if (GuidAt(object, 0, kStreamPropertiesObject)) return ReadStreamProperties(object, info, state);
  if (GuidAt(object, 0, kCodecListObject)) return ReadCodecList(object, info);
  if (GuidAt(object, 0, kStreamBitrateObject)) return ReadStreamBitrates(object, state);
  if (GuidAt(object, 0, kHeaderExtensionObject)) return ReadHeaderExtension(object, state);
  if (GuidAt(object, 0, kContentDescriptionObject)) ReadContentDescription(object, *state.list);
  if (GuidAt(object, 0, kExtendedContentDescriptionObject)) ReadExtendedContentDescription(object, *state.list);
  if (GuidAt(object, 0, kContentEncryptionObject) || GuidAt(object, 0, kExtendedContentEncryptionObject)) {
    info.drm = 1;
    return true;
  }
  return !GuidAt(object, 0, kDataObject);
}

// Without a bit rate for stream 1, the video gets what the file's maximum leaves over the first
// audio stream; otherwise streams 1, 2, ... give their own rates until one has none.
void AssignByteRates(const WalkState& state, MovieInfo& info) {
  if (state.streams[1].byteRate == 0) {
    // Only a file with video has a video rate, and a maximum below the audio rate leaves none.
    const int32_t rest = static_cast<int32_t>(state.maxByteRate - info.audio[0].byteRate);
    if (state.sawVideo && rest > 0) info.videoByteRate = static_cast<uint32_t>(rest);
    return;
  }
  for (size_t n = 1; n < state.streams.size(); ++n) {
    const StreamEntry& stream = state.streams[n];
    if (stream.byteRate == 0 || stream.kind == StreamEntry::None) break;
    if (stream.kind == StreamEntry::Video) {
      info.videoByteRate = stream.byteRate;
    } else if (stream.audioSlot < 3) {
      info.audio[stream.audioSlot].byteRate = stream.byteRate;
    }
  }
}

// The bytes a field of a length type takes (0, 1, 2 or 4) and its value at at.
size_t FieldBytes(uint32_t lengthType) { return lengthType == 3 ? 4 : lengthType; }
uint32_t FieldAt(ByteView b, size_t at, uint32_t lengthType) {
  switch (lengthType) {
    case 1: return b.U8(at);
    case 2: return b.Le16(at);
    case 3: return b.Le32(at);
    default: return 0;
  }
}

// The presentation times (milliseconds) of the media objects of one stream in a data packet: of
// each payload that starts an object (its offset into the object is 0; the time is in its
// replicated data, after the object's size), and of each sub-payload of a compressed payload (the
// offset field is then the first time, and a byte gives the step). False when the packet's fields
// do not fit in it.
bool PacketTimes(ByteView packet, uint16_t streamNumber, std::vector<int64_t>& times) {
  size_t at = 0;
  if (packet.U8(0) & 0x80) {  // error correction data: its length in the low bits
    if (packet.U8(0) & 0x60) return false;
    at = 1 + (packet.U8(0) & 0x0F);
  }
  const uint8_t lengthFlags = packet.U8(at), properties = packet.U8(at + 1);
  at += 2;
  const bool multiple = lengthFlags & 0x01;
  at += FieldBytes(lengthFlags >> 5 & 3) + FieldBytes(lengthFlags >> 1 & 3);  // packet length, sequence
  const uint32_t padding = FieldAt(packet, at, lengthFlags >> 3 & 3);
  at += FieldBytes(lengthFlags >> 3 & 3) + 6;  // padding length, send time, duration
  const uint32_t replicatedType = properties & 3, offsetType = properties >> 2 & 3, objectType = properties >> 4 & 3;
  size_t payloads = 1;
  uint32_t payloadLengthType = 0;
  if (multiple) {
    payloads = packet.U8(at) & 0x3F;
    payloadLengthType = packet.U8(at) >> 6;
    ++at;
  }
  if (!packet.Holds(at, 0) || padding > packet.size() - at) return false;
  const size_t end = packet.size() - padding;
  for (size_t p = 0; p < payloads && at < end; ++p) {
    const uint16_t stream = packet.U8(at) & 0x7F;
    at += 1 + FieldBytes(objectType);
    const uint32_t offset = FieldAt(packet, at, offsetType);
    at += FieldBytes(offsetType);
    const uint32_t replicated = FieldAt(packet, at, replicatedType);
    at += FieldBytes(replicatedType);
    const size_t replicatedAt = at;
    at += replicated;
    const uint8_t timeStep = replicated == 1 ? packet.U8(replicatedAt) : 0;
    const size_t length = multiple ? FieldAt(packet, at, payloadLengthType) : (at < end ? end - at : 0);
    if (multiple) at += FieldBytes(payloadLengthType);
    if (at > end || length > end - at) return false;
    if (stream == streamNumber && times.size() < kMaxFrameTimes) {
      if (replicated == 1) {
        // Sub-payloads, each a byte of length and a whole object.
        int64_t time = offset;
        for (size_t sub = at; sub < at + length && times.size() < kMaxFrameTimes; sub += 1 + packet.U8(sub), time += timeStep)
          times.push_back(time);
      } else if (replicated >= 8 && offset == 0) {
        times.push_back(packet.Le32(replicatedAt + 4));
      }
    }
    at += length;
  }
  return true;
}

// The video stream's average time per frame gives the frame rate. Without it (ffmpeg's muxer, for
// one, writes none), the presentation times of the video frames in the data packets the head window
// holds give it.
void AssignFrameRate(const WalkState& state, ByteView head, MovieInfo& info) {
  for (uint16_t n = 0; n < state.streams.size(); ++n) {
    const StreamEntry& stream = state.streams[n];
    if (stream.kind != StreamEntry::Video) continue;
    if (stream.averageTimePerFrame != 0) {
      const uint64_t milli = (10'000'000'000ull + stream.averageTimePerFrame / 2) / stream.averageTimePerFrame;
      info.frameRateMilli = static_cast<uint32_t>(std::min<uint64_t>(milli, UINT32_MAX));
      return;
    }
    if (state.packetSize == 0 || !GuidAt(head, info.headerSize, kDataObject)) return;
    std::vector<int64_t> times;
    for (size_t at = size_t{info.headerSize} + kDataObjectHeaderBytes;
         head.Holds(at, state.packetSize) && times.size() < kMaxFrameTimes; at += state.packetSize)
      if (!PacketTimes(head.Sub(at, state.packetSize), n, times)) break;
    info.frameRateMilli = FrameRateFromTimes(std::move(times), 1'000'000);
    return;
  }
}

// The streams in the order of their stream properties objects, with the language and name the
// extended stream properties give them.
void ListStreams(const WalkState& state, StreamList& list) {
  for (const ListedAsfStream& listed : state.listed) {
    MediaStream& stream = list.AddStream(listed.kind);
    stream.id = listed.number;
    if (listed.kind == MediaKind::Video) {
      std::memcpy(stream.fourCC, listed.fourCC, sizeof stream.fourCC);
      stream.codecTag = listed.fourCC;
      stream.codec = VideoCodecOfFourCC(listed.fourCC);
    } else {
      stream.formatTag = listed.formatTag;
      stream.codec = AudioCodecOfTag(listed.formatTag, listed.bitsPerSample);
      stream.channels = listed.channels;
      stream.sampleRate = listed.sampleRate;
    }
    for (const StreamNaming& naming : state.namings) {
      if (naming.number != listed.number) continue;
      if (naming.languageIndex < state.languages.size()) {
        // The language list holds RFC 1766 codes, the forerunner of BCP 47.
        stream.language = state.languages[naming.languageIndex];
        stream.languageBcp47 = stream.language;
      }
      stream.title = naming.name;
    }
  }
}

}  // namespace

ReadResult GetAsfInfo(ReaderContext& context, MovieInfo& info) {
  const ByteView head = context.source.Head().Sub(0, std::min<size_t>(kHeadBytes, context.source.Head().size()));
  if (head.size() == 0) return ReadResult::Fail(ReadFailure::kUnreadable, TextId::kCannotOpenFile);
  if (!GuidAt(head, 0, kHeaderObject)) return ReadResult::Fail(ReadFailure::kNotThisFormat, TextId::kHeadersIncomplete);

  info.headerSize = head.Le32(16);
  WalkState state;
  state.list = &context.streams;
  // The header goes past the file's end: the file was cut inside its headers. What was found is kept,
  // and the read fails, as a cut movie box does.
  const bool cut = info.headerSize > context.source.Size();
  for (size_t at = kFirstObjectOffset; at < info.headerSize && head.Holds(at, kObjectHeaderBytes);) {
    // Only the low 32 bits of the 64-bit size count. An object smaller than its own GUID and size,
    // or one that does not fit in the bytes read, ends the walk.
    const uint32_t size = head.Le32(at + 16);
    TraceRead(context, "header object at %zu, %u bytes", at, size);
    if (size < kObjectHeaderBytes || !head.Holds(at, size)) {
      TraceRead(context, "the object does not fit the bytes read: the header walk ends");
      break;
    }
    if (!ReadObject(head.Sub(at, size), info, state)) break;
    at += size;
  }
  AssignByteRates(state, info);
  AssignFrameRate(state, context.source.Head(), info);
  ListStreams(state, context.streams);
  if (cut) {
    TraceRead(context, "the header object (%u bytes) goes past the file's end", info.headerSize);
    return ReadResult::Fail(ReadFailure::kTruncated, TextId::kHeadersIncomplete);
  }
  return {};
}

}  // namespace mv
