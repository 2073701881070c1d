#include "settings/CachedIniSection.h"

namespace mv {
namespace {

constexpr int64_t kLargestTimeStepNs = 2'000'000'000;  // FAT keeps modification times in 2 s steps

}  // namespace

const IniSection& CachedIniSection::Get(const std::string& path, std::string_view section) {
  const int64_t now = clock_.now();
  const sys::FileStamp stamp = clock_.stampOf(path);
  const bool settled = stamp.modifiedNs + kLargestTimeStepNs < readAtNs_ && stamp.changedNs + kLargestTimeStepNs < readAtNs_;
  if (read_ && path == path_ && section == section_ && stamp == stamp_ && settled) return ini_;
  // The stamp is taken before the read: a write during the read shows as a new stamp next time.
  ini_ = IniSection::Read(path, section);
  read_ = true;
  path_ = path;
  section_ = section;
  stamp_ = stamp;
  readAtNs_ = now;
  return ini_;
}

}  // namespace mv
