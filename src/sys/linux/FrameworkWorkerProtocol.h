#pragma once
// The messages between the program and its media framework worker, one per frame (FrameChannel.h);
// the first byte names the message. The worker says Ready once it has started; then the program asks
// one question at a time (Render, Discover, Identify or FindDecoders) and the worker answers it
// (Rendered, Discovered, Identified or DecodersFound).
// A Render or FindDecoders question carries whether each decoder the program knows of is to be left out; about any
// other decoder the worker asks back (SkipDecoder) while it builds the pipeline, and the program
// answers each such question before the final answer comes.
//
// Whatever the worker sends is read as from a stranger: every count, length and value is checked,
// and a message that does not decode exactly gives no result at all.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/MediaFramework.h"

namespace mv::sys::worker {

enum class Message : uint8_t {
  Ready = 1,
  Render = 2,
  Discover = 3,
  SkipDecoder = 4,
  Rendered = 5,
  Discovered = 6,
  Identify = 7,
  Identified = 8,
  FindDecoders = 9,
  DecodersFound = 10,
};

// The message a frame holds; nullopt for an empty frame or an unknown first byte.
std::optional<Message> KindOf(std::string_view frame);

std::string EncodeReady();

// The most decoders a Render question gives answers for.
inline constexpr size_t kMaxDecoderAnswers = 512;
// The most codings a FindDecoders question asks about.
inline constexpr size_t kMaxCodings = 128;

struct DecoderAnswer {
  std::string factoryName;
  bool skip = false;
};

struct Request {
  Message kind = Message::Render;  // Render, Discover, Identify or FindDecoders
  std::string nativePath;          // the file's path as the file system takes it; none for FindDecoders
  std::chrono::milliseconds timeout{0};
  // Render and FindDecoders: whether decoders are to be left out at all; if so, the answers known in
  // advance.
  bool asksAboutDecoders = false;
  std::vector<DecoderAnswer> decoderAnswers;
  std::vector<CodingQuestion> codings;  // FindDecoders only
};
// Nullopt for a path longer than a request may carry (64 KiB; the file system takes far less), more
// than kMaxDecoderAnswers answers or more than kMaxCodings codings.
std::optional<std::string> EncodeRequest(const Request& request);
std::optional<Request> DecodeRequest(std::string_view frame);

std::string EncodeSkipQuestion(std::string_view factoryName);
std::optional<std::string> DecodeSkipQuestion(std::string_view frame);
std::string EncodeSkipAnswer(bool skip);
std::optional<bool> DecodeSkipAnswer(std::string_view frame);

// Texts longer than a field could ever use are cut (at a character's start) and stream lists capped,
// so an answer always fits in one frame.
std::string EncodeRendered(const RenderResult& result);
std::optional<RenderResult> DecodeRendered(std::string_view frame);
std::string EncodeDiscovered(const DiscoverResult& result);
std::optional<DiscoverResult> DecodeDiscovered(std::string_view frame);
std::string EncodeIdentified(const DiscoverResult& result);
std::optional<DiscoverResult> DecodeIdentified(std::string_view frame);
std::string EncodeDecodersFound(const DecodersResult& result);
std::optional<DecodersResult> DecodeDecodersFound(std::string_view frame);

}  // namespace mv::sys::worker
