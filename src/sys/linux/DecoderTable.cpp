#include "sys/linux/DecoderTable.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "sys/linux/DecoderCache.h"

namespace mv::sys {
namespace {

std::optional<DecoderMatch> FirstDecoder(const std::optional<Coding>& coding, const SkipDecoder& skip) {
  if (!coding) return std::nullopt;
  if (coding->raw) return DecoderMatch{true, {}, {}, coding->name};
  for (const auto& [element, file] : coding->decoders)
    if (!skip || !skip(element)) return DecoderMatch{false, element, file, coding->name};
  return std::nullopt;
}

class DecoderTable {
 public:
  std::optional<DecoderMatch> Video(uint32_t fourcc, const SkipDecoder& skip) {
    const std::lock_guard lock(mutex_);
    return FirstDecoder(VideoCoding(fourcc), skip);
  }

  bool Decodes(std::string_view element, uint32_t fourcc) {
    const std::lock_guard lock(mutex_);
    const std::optional<Coding>& coding = VideoCoding(fourcc);
    return coding && std::any_of(coding->decoders.begin(), coding->decoders.end(),
                                 [&](const auto& decoder) { return decoder.first == element; });
  }

  std::optional<DecoderMatch> Audio(uint16_t tag, const SkipDecoder& skip) {
    const std::lock_guard lock(mutex_);
    return FirstDecoder(Answer(audio_, CodeKind::Audio, tag, [tag](FrameworkModule& module) { return module.DescribeAudio(tag); }),
                        skip);
  }

  void KeepAnswersIn(std::string path) {
    const std::lock_guard lock(mutex_);
    cachePath_ = std::move(path);
  }

  void DescribeWith(FrameworkModuleSource source) {
    const std::lock_guard lock(mutex_);
    source_ = source;
  }

 private:
  // Looked up on the first question about the FourCC; the caller holds the lock.
  const std::optional<Coding>& VideoCoding(uint32_t fourcc) {
    return Answer(video_, CodeKind::Video, fourcc, [fourcc](FrameworkModule& module) { return module.DescribeVideo(fourcc); });
  }

  // The answer for a code: this run's, else an earlier run's, else describe()'s, which asks the
  // framework's module and is kept for later runs when the framework could answer. The caller holds
  // the lock.
  template <typename Code, typename Describer>
  const std::optional<Coding>& Answer(std::map<Code, std::optional<Coding>>& answers, CodeKind kind, Code code,
                                      Describer describe) {
    if (const auto known = answers.find(code); known != answers.end()) return known->second;
    std::optional<std::optional<Coding>> kept = Cache().Find(kind, code);
    if (!kept) {
      FrameworkModule* module = source_ ? source_() : nullptr;
      const DescribedCoding described = module ? describe(*module) : DescribedCoding{};
      kept = described.coding;
      if (described.answered) Cache().Keep(kind, code, described.coding);
    }
    return answers.emplace(code, std::move(*kept)).first->second;
  }

  // The answers of earlier runs, made on the first question (the path is set by then); the caller
  // holds the lock.
  DecoderCache& Cache() {
    if (!cache_) cache_.emplace(cachePath_, InstalledPluginsStamp());
    return *cache_;
  }

  std::mutex mutex_;
  std::string cachePath_;
  FrameworkModuleSource source_ = nullptr;
  std::optional<DecoderCache> cache_;
  std::map<uint32_t, std::optional<Coding>> video_;
  std::map<uint16_t, std::optional<Coding>> audio_;
};

DecoderTable& Table() {
  static DecoderTable table;
  return table;
}

}  // namespace

std::optional<DecoderMatch> VideoDecoderFor(uint32_t fourcc, const SkipDecoder& skip) {
  return Table().Video(fourcc, skip);
}
std::optional<DecoderMatch> AudioDecoderFor(uint16_t tag, const SkipDecoder& skip) { return Table().Audio(tag, skip); }

bool DecodesFourCC(std::string_view element, uint32_t fourcc) { return Table().Decodes(element, fourcc); }

void KeepDecoderAnswersIn(std::string path) { Table().KeepAnswersIn(std::move(path)); }

void DescribeDecodersWith(FrameworkModuleSource source) { Table().DescribeWith(source); }

}  // namespace mv::sys
