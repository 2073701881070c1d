/*
 * Answers the media framework's calls from tables keyed by path or by codec, counting each call,
 * and applies the caller's decoder filter: a rejected decoder turns its stream into an undecoded
 * one, or its coding into a missing decoder.
 */
#include "support/FakeMediaFramework.h"

namespace mv::test {

sys::RenderResult FakeMediaFramework::Render(const sys::WidePath& path, const sys::RenderOptions& options) {
  ++renderCalls;
  const auto found = renders.find(path);
  // Paths not in the table give a failed result carrying this message.
  if (found == renders.end()) return {false, "fake: no such file in the table", {}};
  sys::RenderResult result = found->second;
  for (sys::RenderedStream& stream : result.streams) {
    if (stream.decoded && !stream.decoderFactory.empty() && options.skipDecoder &&
        options.skipDecoder(stream.decoderFactory)) {
      // Keeps the stream's kind and FourCC, marks it not decoded and empties both strings between
      // them.
      stream = {stream.kind, false, "", "", stream.fourCC};
    }
  }
  return result;
}

sys::DiscoverResult FakeMediaFramework::Discover(const sys::WidePath& path, std::chrono::milliseconds) {
  ++discoverCalls;
  const auto found = discoveries.find(path);
  if (found == discoveries.end()) return {false, "fake: no such file in the table", {}};
  return found->second;
}

sys::DiscoverResult FakeMediaFramework::Identify(const sys::WidePath& path, std::chrono::milliseconds) {
  ++identifyCalls;
  const auto found = types.find(path);
  if (found == types.end()) return {false, "fake: no such file in the table", {}};
  return found->second;
}

sys::DecodersResult FakeMediaFramework::FindDecoders(const std::vector<sys::CodingQuestion>& codings,
                                                    const sys::DecoderFilter& skipDecoder) {
  ++findDecodersCalls;
  sys::DecodersResult result{true, {}, {}};
  for (const sys::CodingQuestion& coding : codings) {
    const auto found = decoders.find(coding.codec);
    // A codec with no entry gets a default-built answer, so there is one answer per coding, in
    // order.
    sys::CodingDecoder answer = found == decoders.end() ? sys::CodingDecoder{} : found->second;
    // A found decoder that the filter rejects becomes Missing and is named after the codec, as
    // h264 gives h264 decoder.
    if (answer.state == sys::CodingDecoder::State::Found && skipDecoder && skipDecoder(answer.element))
      answer = {sys::CodingDecoder::State::Missing, "", coding.codec + " decoder", "", ""};
    result.codings.push_back(std::move(answer));
  }
  return result;
}

}  // namespace mv::test
