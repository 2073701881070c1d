/*
 * Builds the codec report once and caches it. The report holds the module's installed elements,
 * plus a decoder entry for each candidate FourCC and each known format tag that a non-raw decoder
 * takes.
 */
#include "sys/linux/FrameworkCodecInventory.h"

#include <set>

#include "sys/CodecChecks.h"
#include "sys/linux/DecoderTable.h"

namespace mv::sys {
namespace {

void AddVideoDecoders(const std::vector<std::string>& fourCCs, CodecReport& report) {
  std::set<std::string> seen;
  for (const std::string& fourCC : fourCCs) {
    // Texts that are not four characters long, and repeated FourCCs, are skipped.
    if (fourCC.size() != 4 || !seen.insert(fourCC).second) continue;
    const auto match = VideoDecoderFor(FourCCFromText(fourCC));
    if (match && !match->raw) report.videoDecoders.push_back({fourCC, 0, {}, match->element, match->file});
  }
}

void AddAudioDecoders(const std::vector<uint16_t>& tags, CodecReport& report) {
  for (uint16_t tag : tags) {
    const auto match = AudioDecoderFor(tag);
    if (match && !match->raw) report.audioDecoders.push_back({{}, tag, match->codingName, match->element, match->file});
  }
}

}  // namespace

CodecReport FrameworkCodecInventory::Report() {
  if (report_) return *report_;
  // The empty report is cached before the module starts, so a module that is missing or fails to
  // start gives an empty report on every later call too.
  report_.emplace();
  FrameworkModule* module = module_ ? module_() : nullptr;
  if (!module || !module->Start(nullptr)) return *report_;
  const std::vector<std::string> fourCCs = candidateFourCCs_ ? candidateFourCCs_() : std::vector<std::string>();
  CodecReport elements = module->InstalledElements();
  AddVideoDecoders(fourCCs, elements);
  AddAudioDecoders(module->KnownFormatTags(), elements);
  *report_ = std::move(elements);
  return *report_;
}

}  // namespace mv::sys
