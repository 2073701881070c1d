/*
 * Asks the media framework, in one batch, which decoder handles each stream of the list. Answers
 * come back in question order, and each becomes the matching stream's playback. Streams not asked,
 * or left unanswered, keep their playback as it was.
 */
#include "core/StreamDecoders.h"

#include <vector>

namespace mv {
namespace {

// A Data stream maps to Other, though FindStreamDecoders never asks about one.
sys::CodingQuestion QuestionOf(const MediaStream& stream) {
  sys::CodingQuestion question;
  switch (stream.kind) {
    case MediaKind::Video: question.kind = sys::CodingQuestion::Kind::Video; break;
    case MediaKind::Audio: question.kind = sys::CodingQuestion::Kind::Audio; break;
    case MediaKind::Subtitle: question.kind = sys::CodingQuestion::Kind::Subtitle; break;
    case MediaKind::Data: question.kind = sys::CodingQuestion::Kind::Other; break;
  }
  question.codec = stream.codec;
  question.fourCC = stream.fourCC;
  question.formatTag = stream.formatTag;
  return question;
}

// An Unknown answer leaves NotAsked and empty texts. A Found answer keeps only the element.
// Missing falls out of the switch to fill the texts that tell what to install.
StreamPlayback PlaybackOf(const sys::CodingDecoder& answer) {
  StreamPlayback playback;
  switch (answer.state) {
    case sys::CodingDecoder::State::Unknown: return playback;
    case sys::CodingDecoder::State::Found:
      playback.state = Playability::Plays;
      playback.element = BoundedText(answer.element);
      return playback;
    case sys::CodingDecoder::State::Missing: break;
  }
  playback.state = Playability::Missing;
  playback.missing = BoundedText(answer.missing);
  playback.installerDetail = BoundedText(answer.installerDetail);
  playback.package = BoundedText(answer.package);
  return playback;
}

}  // namespace

void FindStreamDecoders(sys::MediaFramework& framework, const sys::DecoderFilter& skipDecoder, StreamList& streams) {
  std::vector<sys::CodingQuestion> questions;
  // asked[i] is the stream that questions[i] was built from, so answers are matched back by index.
  std::vector<MediaStream*> asked;
  for (MediaStream& stream : streams.streams) {
    if (stream.kind == MediaKind::Data) continue;
    questions.push_back(QuestionOf(stream));
    asked.push_back(&stream);
  }
  if (questions.empty()) return;
  const sys::DecodersResult result = framework.FindDecoders(questions, skipDecoder);
  // An answer of another length than the question is not an answer about these streams.
  if (!result.ok || result.codings.size() != asked.size()) return;
  for (size_t i = 0; i < asked.size(); ++i) asked[i]->playback = PlaybackOf(result.codings[i]);
}

}  // namespace mv
