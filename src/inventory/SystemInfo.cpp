/*
 * The four lists, the current entry and the gathered flag are file-level state shared by every
 * SystemInfo, so each instance is only a view. Gathering uses CurrentCodec as scratch, and Get
 * copies entries into the same CurrentCodec.
 */
#include "inventory/SystemInfo.h"

#include <array>

#include "inventory/InventoryGathering.h"
#include "settings/Settings.h"

namespace mv {
namespace {
// This is indexed by the numeric value of CodecKind, 0 to 3.
std::array<std::vector<CodecInfo>, kCodecKindCount> lists;
CodecInfo currentCodec{};
bool gathered = false;
}  // namespace

CodecInfo& CurrentCodec() { return currentCodec; }

std::vector<CodecInfo>& InventoryList(CodecKind kind) { return lists[static_cast<size_t>(kind)]; }

bool InventoryGathered() { return gathered; }

void ResetInventoryForTests() {
  for (auto& list : lists) list.clear();
  currentCodec = CodecInfo{};
  gathered = false;
}

SystemInfo::SystemInfo() {
  if (gathered) return;
  GatherCodecsAndFilters();
  // The flag is set before the media object step, so a later construction never retries that step.
  gathered = true;
  // A media object list skipped here stays empty for the rest of the run.
  if (AppSettings().ChDisableDMO) return;
  GatherMediaObjects();
}

int SystemInfo::Count(CodecKind kind) const { return static_cast<int>(InventoryList(kind).size()); }

int SystemInfo::Get(CodecKind kind, int i) const {
  const std::vector<CodecInfo>& list = InventoryList(kind);
  if (i < 0 || i >= static_cast<int>(list.size())) return -1;
  // The shared entry is overwritten, so a reference to CurrentCodec sees the newly selected entry.
  currentCodec = list[static_cast<size_t>(i)];
  return 0;
}

int SystemInfo::VideoCount() const { return Count(CodecKind::Video); }
int SystemInfo::AudioCount() const { return Count(CodecKind::Audio); }
int SystemInfo::FilterCount() const { return Count(CodecKind::Filter); }
int SystemInfo::DmoCount() const { return Count(CodecKind::Dmo); }
int SystemInfo::GetVideo(int i) const { return Get(CodecKind::Video, i); }
int SystemInfo::GetAudio(int i) const { return Get(CodecKind::Audio, i); }
int SystemInfo::GetFilter(int i) const { return Get(CodecKind::Filter, i); }
int SystemInfo::GetDmo(int i) const { return Get(CodecKind::Dmo, i); }

}  // namespace mv
