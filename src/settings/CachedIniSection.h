#pragma once
// One section of an ini file that is read again only when the file may have changed since the
// last read: another file behind the name, another size, or other times. File systems keep times
// in steps (a few milliseconds, up to two seconds), so two writes within one step can leave the
// same stamp; a file written shortly before it was read is therefore read again on every call
// until that write is older than the largest step.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/ProfileIni.h"
#include "sys/FileStamp.h"

namespace mv {

// Where the cache learns a file's stamp and the time: the system's unless a caller brings its own.
struct FileClock {
  std::function<sys::FileStamp(const std::string& path)> stampOf = [](const std::string& path) {
    return sys::StampOf(sys::FromNative(path));
  };
  std::function<int64_t()> now = &sys::NowNs;
};

class CachedIniSection {
 public:
  explicit CachedIniSection(FileClock clock = {}) : clock_(std::move(clock)) {}
  // The keys of the section, as IniSection::Read would give them now.
  const IniSection& Get(const std::string& path, std::string_view section);

 private:
  FileClock clock_;
  bool read_ = false;
  std::string path_;
  std::string section_;
  sys::FileStamp stamp_;
  int64_t readAtNs_ = 0;
  IniSection ini_;
};

}  // namespace mv
