#pragma once
// One section of an ini file that is read again only when the file may have changed since the
// last read: another file behind the name, another size, or other times. File systems keep times
// in steps (a few milliseconds, up to two seconds), so two writes within one step can leave the
// same stamp; a file written shortly before it was read is therefore read again on every call
// until that write is older than the largest step.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ProfileIni.h"
#include "sys/FileStamp.h"

namespace mv {

class CachedIniSection {
 public:
  // The keys of the section, as IniSection::Read would give them now.
  const IniSection& Get(const std::string& path, std::string_view section);

 private:
  bool read_ = false;
  std::string path_;
  std::string section_;
  sys::FileStamp stamp_;
  int64_t readAtNs_ = 0;
  IniSection ini_;
};

}  // namespace mv
