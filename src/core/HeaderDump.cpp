#include "core/HeaderDump.h"

#include <cstdio>
#include <memory>
#include <new>

#include "settings/LangTexts.h"
#include "settings/TextFormat.h"
#include "sys/MessageService.h"

namespace mv {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool CopyBytes(sys::File& file, std::FILE* out, unsigned char* buffer, size_t count) {
  const size_t got = file.Read(buffer, count);
  return std::fwrite(buffer, 1, got, out) == got;
}

}  // namespace

size_t HeaderDumpSpan(uint8_t containerType) { return containerType == 1 ? 131072 : 32768; }

void WriteHeaderDump(sys::File& file, const std::string& path8, uint8_t containerType) {
  const std::string dumpName = path8 + ".hdr";
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(dumpName.c_str(), "wb"));
  if (!out) {
    sys::ShowMessage(FormatText(LangText(18), {dumpName}));
    return;
  }
  const size_t h = HeaderDumpSpan(containerType);
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[h]);
  if (!buffer) {
    sys::ShowMessage(LangText(0));
    return;
  }
  if (file.Seek(0, sys::SeekOrigin::Begin)) CopyBytes(file, out.get(), buffer.get(), h);
  if (file.Size() >= h && file.Seek(-static_cast<int64_t>(h), sys::SeekOrigin::End))
    CopyBytes(file, out.get(), buffer.get(), h);
}

}  // namespace mv
