/*
 * Encodes and decodes the messages between the program and the framework's worker. Each message is
 * one byte naming its kind, followed by little-endian numbers and texts with a length prefix.
 * Writers cut texts and lists to fixed caps. Readers check every field against those same caps,
 * against the bytes left and against enumeration ranges, and reject any message with bytes left
 * over. The static asserts tie the caps to the frame size, so that any message a writer produces
 * fits in one frame.
 */
#include "sys/linux/FrameworkWorkerProtocol.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "sys/linux/FrameChannel.h"

namespace mv::sys::worker {
namespace {

// Caps that hold a real answer many times over and keep the largest one well inside a frame:
// 256 streams of three 1 KiB texts is under 800 KiB.
constexpr size_t kMaxStreams = 256;
constexpr size_t kMaxText = 1024;
constexpr size_t kMaxPath = 64 * 1024;
// Worst case of a question: the path, plus each decoder answer as a 4-byte length, up to kMaxText
// bytes and a flag, plus each coding as a kind byte, two full texts and a 2-byte tag.
static_assert(kMaxPath + kMaxDecoderAnswers * (4 + kMaxText + 1) + kMaxCodings * (1 + 2 * (4 + kMaxText) + 2) <
                  kMaxFrameBytes,
              "a question fits in a frame");
// Each coding in an answer is a state byte and four texts of up to kMaxText bytes each.
static_assert(kMaxCodings * (1 + 4 * (4 + kMaxText)) < kMaxFrameBytes, "an answer about decoders fits in a frame");
// The writer clamps a longer timeout to this, and the reader rejects any timeout above it.
constexpr std::chrono::milliseconds kMaxTimeout{10 * 60 * 1000};

// Little-endian numbers and length-prefixed texts, appended to a message.
class MessageWriter {
 public:
  // The kind byte always comes first; KindOf and the MessageReader constructor both read it from
  // there.
  explicit MessageWriter(Message kind) { bytes_.push_back(char(kind)); }
  MessageWriter& U8(uint8_t v) { return Le(v, 1); }
  MessageWriter& U16(uint16_t v) { return Le(v, 2); }
  MessageWriter& U32(uint32_t v) { return Le(v, 4); }
  // The double goes as its 64-bit pattern, so the reader's bit_cast gives back the same value, NaN
  // and infinities included.
  MessageWriter& F64(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }
  // Cut to `limit` bytes, never inside a UTF-8 character.
  MessageWriter& Text(std::string_view text, size_t limit = kMaxText) {
    if (text.size() > limit) {
      size_t cut = limit;
      while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
      text = text.substr(0, cut);
    }
    // The prefix holds the size after cutting, so a reader using the same limit accepts it.
    U32(uint32_t(text.size()));
    bytes_.append(text);
    return *this;
  }
  std::string Take() { return std::move(bytes_); }

 private:
  MessageWriter& Le(uint64_t v, int n) {
    // Byte i holds bits 8i to 8i+7. Example: U16(0x1234) appends 0x34 and then 0x12.
    for (int i = 0; i < n; ++i) bytes_.push_back(char(v >> (8 * i)));
    return *this;
  }
  std::string bytes_;
};

// Reads a message field by field; the first field that does not fit (or a value out of its range)
// spoils the whole message, and every later read gives zero.
class MessageReader {
 public:
  MessageReader(std::string_view frame, Message kind) : rest_(frame) {
    // A frame of another kind starts the reader spoiled, so each field reads as zero and Complete
    // fails.
    ok_ = !rest_.empty() && uint8_t(rest_[0]) == uint8_t(kind);
    if (ok_) rest_.remove_prefix(1);
  }
  uint8_t U8() { return uint8_t(Le(1)); }
  uint16_t U16() { return uint16_t(Le(2)); }
  uint32_t U32() { return uint32_t(Le(4)); }
  // A size: 0 to INT32_MAX.
  int32_t Size32() {
    const uint32_t v = U32();
    // Values above INT32_MAX would turn negative in the cast, so they spoil the message instead.
    if (v > uint32_t(INT32_MAX)) ok_ = false;
    return int32_t(v);
  }
  double F64() { return std::bit_cast<double>(Le(8)); }
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::string Text(size_t limit = kMaxText) {
    const uint32_t size = U32();
    // ok_ is tested first because a failed U32 returns size 0, which would pass the other two
    // tests.
    if (!ok_ || size > limit || size > rest_.size()) {
      ok_ = false;
      return {};
    }
    std::string text(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return text;
  }
  // An enumeration's value, no greater than last.
  template <class Enum>
  Enum Enumerated(Enum last) {
    const uint8_t v = U8();
    // The out-of-range value is still cast, but the spoiled reader makes the caller drop the whole
    // message.
    if (v > uint8_t(last)) ok_ = false;
    return Enum(v);
  }
  StreamKind Kind() {
    const uint8_t v = U8();
    if (v > uint8_t(StreamKind::Other)) ok_ = false;
    return StreamKind(v);
  }
  // A count of items of at least minItemBytes each: no larger than the cap or than what is left.
  size_t Count(size_t cap, size_t minItemBytes) {
    const uint32_t n = U32();
    // Limiting the count by the bytes left stops a forged count from making the caller build a
    // huge list before failing. Example: 100 bytes left and 14-byte streams allow at most 7.
    if (n > cap || n > rest_.size() / minItemBytes) ok_ = false;
    return ok_ ? n : 0;
  }
  // True when every field was read well and nothing is left over.
  bool Complete() const { return ok_ && rest_.empty(); }

 private:
  uint64_t Le(size_t n) {
    // Once spoiled, a reader stays spoiled: it consumes nothing and returns 0 from then on.
    if (!ok_ || rest_.size() < n) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(uint8_t(rest_[i])) << (8 * i);
    rest_.remove_prefix(n);
    return v;
  }
  std::string_view rest_;
  bool ok_ = false;
};

// The smallest encodings of a stream: kind, flag and three empty texts; kind, ten numbers and two
// empty texts. Of an
// answer about a decoder: an empty name and a flag.
constexpr size_t kMinRenderedStream = 1 + 1 + 3 * 4;
constexpr size_t kMinDiscoveredStream = 1 + 8 + 4 * 6 + 2 * 2 + 2 * 4;
constexpr size_t kMinDecoderAnswer = 4 + 1;
// A coding asked about: kind, two empty texts and a tag; one answered: state and four empty texts.
constexpr size_t kMinCodingQuestion = 1 + 2 * 4 + 2;
constexpr size_t kMinCodingAnswer = 1 + 4 * 4;

void WriteStream(MessageWriter& writer, const RenderedStream& s) {
  // Fields are written in exactly the order ReadStream reads them; the two must change together.
  writer.U8(uint8_t(s.kind)).U8(s.decoded).Text(s.decoderName).Text(s.decoderFactory).Text(s.fourCC);
}

void ReadStream(MessageReader& reader, RenderedStream& s) {
  s.kind = reader.Kind();
  // The flag is written as U8 of a bool, so only 0 or 1 is valid and Bool rejects anything else.
  s.decoded = reader.Bool();
  s.decoderName = reader.Text();
  s.decoderFactory = reader.Text();
  s.fourCC = reader.Text();
}

void WriteStream(MessageWriter& writer, const DiscoveredStream& s) {
  // Width and height go out as unsigned 32-bit values; Size32 reads them back and refuses any
  // value above INT32_MAX.
  writer.U8(uint8_t(s.kind)).F64(s.lengthSeconds).U32(uint32_t(s.width)).U32(uint32_t(s.height));
  writer.U32(s.frameRateNum).U32(s.frameRateDen).U32(s.bitRate);
  writer.U16(s.formatTag).U16(s.channels).U32(s.sampleRate).U32(s.byteRate);
  writer.Text(s.fourCC).Text(s.codingName);
}

void ReadStream(MessageReader& reader, DiscoveredStream& s) {
  s.kind = reader.Kind();
  s.lengthSeconds = reader.F64();
  s.width = reader.Size32();
  s.height = reader.Size32();
  s.frameRateNum = reader.U32();
  s.frameRateDen = reader.U32();
  s.bitRate = reader.U32();
  s.formatTag = reader.U16();
  s.channels = reader.U16();
  s.sampleRate = reader.U32();
  s.byteRate = reader.U32();
  s.fourCC = reader.Text();
  s.codingName = reader.Text();
}

void WriteStream(MessageWriter& writer, const CodingDecoder& c) {
  writer.U8(uint8_t(c.state)).Text(c.element).Text(c.missing).Text(c.installerDetail).Text(c.package);
}

void ReadStream(MessageReader& reader, CodingDecoder& c) {
  // Missing is the highest state the reader accepts.
  c.state = reader.Enumerated(CodingDecoder::State::Missing);
  c.element = reader.Text();
  c.missing = reader.Text();
  c.installerDetail = reader.Text();
  c.package = reader.Text();
}

// An answer is its flag (rendered, ok), its error text and its items (streams, codings), at most cap.
template <class Result, class Item>
std::string EncodeResult(Message kind, bool flag, const Result& result, const std::vector<Item>& items, size_t cap) {
  MessageWriter writer(kind);
  writer.U8(flag).Text(result.error);
  // Items beyond the cap are dropped without notice, and the count written is the kept one, so the
  // reader's own cap check still passes.
  const size_t count = std::min(items.size(), cap);
  writer.U32(uint32_t(count));
  for (size_t i = 0; i < count; ++i) WriteStream(writer, items[i]);
  return writer.Take();
}

template <class Result, class Item>
std::optional<Result> DecodeResult(std::string_view frame, Message kind, bool Result::*flag,
                                   std::vector<Item> Result::*items, size_t cap, size_t minItemBytes) {
  MessageReader reader(frame, kind);
  Result result;
  // Reading goes on after a spoiled field, since later reads give only zeros; Complete decides at
  // the end.
  result.*flag = reader.Bool();
  result.error = reader.Text();
  const size_t count = reader.Count(cap, minItemBytes);
  for (size_t i = 0; i < count; ++i) ReadStream(reader, (result.*items).emplace_back());
  // Trailing bytes spoil the message too, so an answer with extra fields is not half-read.
  return reader.Complete() ? std::optional(std::move(result)) : std::nullopt;
}

}  // namespace

std::optional<Message> KindOf(std::string_view frame) {
  if (frame.empty()) return std::nullopt;
  // The byte is cast first and then kept only if it names one of the listed kinds; any other value
  // gives no kind.
  const auto kind = Message(uint8_t(frame[0]));
  switch (kind) {
    case Message::Ready:
    case Message::Render:
    case Message::Discover:
    case Message::SkipDecoder:
    case Message::Rendered:
    case Message::Discovered:
    case Message::Identify:
    case Message::Identified:
    case Message::FindDecoders:
    case Message::DecodersFound:
      return kind;
  }
  return std::nullopt;
}

std::string EncodeReady() { return MessageWriter(Message::Ready).Take(); }

std::optional<std::string> EncodeRequest(const Request& request) {
  // Over-long paths and lists are refused rather than cut, so the path's Text call below never has
  // to shorten it.
  if (request.nativePath.size() > kMaxPath || request.decoderAnswers.size() > kMaxDecoderAnswers ||
      request.codings.size() > kMaxCodings)
    return std::nullopt;
  MessageWriter writer(request.kind);
  // Example: a timeout of 15 minutes goes out as 600000 ms, which the reader's check accepts.
  writer.Text(request.nativePath, kMaxPath).U32(uint32_t(std::min(request.timeout, kMaxTimeout).count()));
  // Only Render and FindDecoders questions carry decoder answers; Discover and Identify end after
  // the timeout.
  if (request.kind == Message::Render || request.kind == Message::FindDecoders) {
    writer.U8(request.asksAboutDecoders).U32(uint32_t(request.decoderAnswers.size()));
    for (const DecoderAnswer& answer : request.decoderAnswers) writer.Text(answer.factoryName).U8(answer.skip);
  }
  if (request.kind == Message::FindDecoders) {
    writer.U32(uint32_t(request.codings.size()));
    for (const CodingQuestion& coding : request.codings)
      writer.U8(uint8_t(coding.kind)).Text(coding.codec).Text(coding.fourCC).U16(coding.formatTag);
  }
  return writer.Take();
}

std::optional<Request> DecodeRequest(std::string_view frame) {
  const std::optional<Message> kind = KindOf(frame);
  // Kinds that the worker only sends, such as Ready or Rendered, are refused as questions.
  if (kind != Message::Render && kind != Message::Discover && kind != Message::Identify &&
      kind != Message::FindDecoders)
    return std::nullopt;
  MessageReader reader(frame, *kind);
  Request request;
  request.kind = *kind;
  request.nativePath = reader.Text(kMaxPath);
  request.timeout = std::chrono::milliseconds(reader.U32());
  if (*kind == Message::Render || *kind == Message::FindDecoders) {
    request.asksAboutDecoders = reader.Bool();
    const size_t count = reader.Count(kMaxDecoderAnswers, kMinDecoderAnswer);
    for (size_t i = 0; i < count; ++i) {
      DecoderAnswer& answer = request.decoderAnswers.emplace_back();
      answer.factoryName = reader.Text();
      answer.skip = reader.Bool();
    }
  }
  if (*kind == Message::FindDecoders) {
    const size_t count = reader.Count(kMaxCodings, kMinCodingQuestion);
    for (size_t i = 0; i < count; ++i) {
      CodingQuestion& coding = request.codings.emplace_back();
      coding.kind = reader.Enumerated(CodingQuestion::Kind::Other);
      coding.codec = reader.Text();
      coding.fourCC = reader.Text();
      coding.formatTag = reader.U16();
    }
  }
  // A path with a NUL byte would name another file than the one asked about. A question about
  // decoders names no file.
  const bool pathUsable = *kind == Message::FindDecoders
                              ? request.nativePath.empty()
                              : !request.nativePath.empty() && request.nativePath.find('\0') == std::string::npos;
  // All checks wait until every field has been read, so a spoiled field anywhere rejects the
  // question.
  if (!reader.Complete() || !pathUsable || request.timeout > kMaxTimeout) return std::nullopt;
  return request;
}

std::string EncodeSkipQuestion(std::string_view factoryName) {
  // The asked-back question and its answer share the SkipDecoder kind. A question has at least a
  // 4-byte length, while an answer is one byte, so Complete keeps either from decoding as the
  // other.
  return MessageWriter(Message::SkipDecoder).Text(factoryName).Take();
}

std::optional<std::string> DecodeSkipQuestion(std::string_view frame) {
  MessageReader reader(frame, Message::SkipDecoder);
  std::string name = reader.Text();
  return reader.Complete() ? std::optional(std::move(name)) : std::nullopt;
}

// The answer's whole body is a single byte, 0 or 1.
std::string EncodeSkipAnswer(bool skip) { return MessageWriter(Message::SkipDecoder).U8(skip).Take(); }

std::optional<bool> DecodeSkipAnswer(std::string_view frame) {
  MessageReader reader(frame, Message::SkipDecoder);
  const bool skip = reader.Bool();
  return reader.Complete() ? std::optional(skip) : std::nullopt;
}

std::string EncodeRendered(const RenderResult& result) {
  // For a render answer, the flag is whether the file was rendered.
  return EncodeResult(Message::Rendered, result.rendered, result, result.streams, kMaxStreams);
}

std::optional<RenderResult> DecodeRendered(std::string_view frame) {
  return DecodeResult(frame, Message::Rendered, &RenderResult::rendered, &RenderResult::streams, kMaxStreams,
                      kMinRenderedStream);
}

std::string EncodeDiscovered(const DiscoverResult& result) {
  return EncodeResult(Message::Discovered, result.ok, result, result.streams, kMaxStreams);
}

std::optional<DiscoverResult> DecodeDiscovered(std::string_view frame) {
  return DecodeResult(frame, Message::Discovered, &DiscoverResult::ok, &DiscoverResult::streams, kMaxStreams,
                      kMinDiscoveredStream);
}

// Identified shares Discovered's layout but has its own kind byte, so Ask, which waits for the
// kind matching its question, never takes one answer for the other.
std::string EncodeIdentified(const DiscoverResult& result) {
  return EncodeResult(Message::Identified, result.ok, result, result.streams, kMaxStreams);
}

std::optional<DiscoverResult> DecodeIdentified(std::string_view frame) {
  return DecodeResult(frame, Message::Identified, &DiscoverResult::ok, &DiscoverResult::streams, kMaxStreams,
                      kMinDiscoveredStream);
}

std::string EncodeDecodersFound(const DecodersResult& result) {
  // At most kMaxCodings codings are sent, which is the limit DecodeDecodersFound checks.
  return EncodeResult(Message::DecodersFound, result.ok, result, result.codings, kMaxCodings);
}

std::optional<DecodersResult> DecodeDecodersFound(std::string_view frame) {
  return DecodeResult(frame, Message::DecodersFound, &DecodersResult::ok, &DecodersResult::codings, kMaxCodings,
                      kMinCodingAnswer);
}

}  // namespace mv::sys::worker
