/*
 * Reads the first or last bytes of a file into a caller's buffer; only a failed head read sets the
 * error text.
 */
#include "readers/FileBlock.h"

#include <algorithm>

#include "core/CurrentRecord.h"
#include "settings/LangTexts.h"

namespace mv {

bool ReadFileHead(sys::File& file, const sys::WidePath& path, size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  if (file.Open(path, nullptr)) {
    out.resize(maxBytes);
    // The buffer shrinks to the bytes actually read, so a file shorter than maxBytes gives a
    // shorter head.
    out.resize(file.Read(out.data(), out.size()));
  }
  if (out.empty()) {
    SetErrorText(LangText(7));
    return false;
  }
  return true;
}

bool ReadFileHead(const sys::WidePath& path, size_t maxBytes, std::vector<uint8_t>& out) {
  sys::File file;
  return ReadFileHead(file, path, maxBytes, out);
}

bool ReadFileTail(sys::File& file, size_t maxBytes, std::vector<uint8_t>& out) {
  const uint64_t size = file.Size();
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, maxBytes));
  out.clear();
  // An empty file or a maxBytes of 0 returns false with out empty and sets no error text.
  if (n == 0 || !file.Seek(static_cast<int64_t>(size - n), sys::SeekOrigin::Begin)) return false;
  out.resize(n);
  out.resize(file.Read(out.data(), n));
  return !out.empty();
}

}  // namespace mv
